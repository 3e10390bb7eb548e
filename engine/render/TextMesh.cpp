/*
 * Turns the component's text into glyph boxes in local space and keeps them until something they
 * depend on changes. Glyphs() compares the fields with the copies kept from the last build, lays
 * the text out again on a difference, and refills the glyphs and their bounds together.
 * LocalBounds() goes through Glyphs() first, so both describe the same layout. Enabling and
 * disabling enters the component with the current render system, if there is one, and takes it out
 * again.
 */
#include "engine/render/TextMesh.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextLayout.h"

namespace engine {

namespace {
// Text is laid out at this pixel size and scaled into world units.
constexpr float LayoutPixels = 64;
}  // namespace

void TextMesh::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Current()) rs->Track(*this);
}

void TextMesh::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Current()) rs->Untrack(*this);
}

const Font& TextMesh::GetFont() const {
    return bold ? Font::DefaultBold() : Font::Default();
}

const std::vector<TextMesh::LocalGlyph>& TextMesh::Glyphs() {
    const Font& font = GetFont();
    // The kept uv boxes are atlas pixels, so a new generation outdates them even when the text is
    // unchanged.
    const uint64_t generation = FontAtlas::Of(font).Generation();
    if (builtText_ == text && builtSize_ == characterSize && builtAnchor_ == anchor &&
        builtAlignment_ == alignment && builtBold_ == bold && builtGeneration_ == generation)
        return glyphs_;
    builtText_ = text;
    builtSize_ = characterSize;
    builtAnchor_ = anchor;
    builtAlignment_ = alignment;
    builtBold_ = bold;
    glyphs_.clear();
    bounds_ = {};

    // First the block's size, then the lines aligned inside a box of exactly that size.
    const TextLayout probe =
        TextLayout::Build(font, text, {0, 0, 0, 0}, LayoutPixels, TextAlign::UpperLeft, false);
    // Relies on the anchors being numbered row by row, three to a row: value 5 gives row 1, column
    // 2.
    const int row = static_cast<int>(anchor) / 3;  // 0 upper, 1 middle, 2 lower
    const int column = static_cast<int>(anchor) % 3;
    const TextAlign lineAlign = alignment == TextAlignment::Left     ? TextAlign::UpperLeft
                                : alignment == TextAlignment::Center ? TextAlign::UpperCenter
                                                                     : TextAlign::UpperRight;
    const Rect2D box{0, 0, probe.size.x, probe.size.y};
    const TextLayout layout = TextLayout::Build(font, text, box, LayoutPixels, lineAlign, false);
    // Taken from the layout that produced the uv boxes, so the stored number belongs to the glyphs
    // kept here.
    builtGeneration_ = layout.atlasGeneration;
    // Columns 0, 1 and 2 put the origin at the left edge, centre and right edge: a 200 pixel block
    // at column 1 runs from -100 to 100 before scaling.
    const float ax = box.w * 0.5f * static_cast<float>(column);
    const float ay = box.h * 0.5f * static_cast<float>(row);
    // Units per layout pixel: a size of 0.5 gives 0.5 / 64, so a 64 pixel em becomes 0.5 units
    // high. A NaN or infinite size collapses the glyphs onto the origin instead of spreading into
    // the bounds.
    const float k = (std::isfinite(characterSize) ? characterSize : 0.0f) / LayoutPixels;
    for (const GlyphQuad& q : layout.glyphs) {
        LocalGlyph g;
        // Layout is y down; local space is y up.
        g.p0 = {(q.p0.x - ax) * k, -(q.p1.y - ay) * k};
        g.p1 = {(q.p1.x - ax) * k, -(q.p0.y - ay) * k};
        // Negating y made p0 the lower corner, so the atlas rows swap as well; otherwise the
        // glyphs would be drawn upside down.
        g.uv0 = {q.uv0.x, q.uv1.y};
        g.uv1 = {q.uv1.x, q.uv0.y};
        bounds_.Add(Vec3(g.p0, 0));
        bounds_.Add(Vec3(g.p1, 0));
        glyphs_.push_back(g);
    }
    return glyphs_;
}

Bounds TextMesh::LocalBounds() {
    Glyphs();
    return bounds_;
}

void TextMesh::Reflect(TypeBuilder<TextMesh>& type) {
    type.Field("text", &TextMesh::text)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("color", &TextMesh::color)
        .Field("anchor", &TextMesh::anchor)
        .Field("alignment", &TextMesh::alignment)
        .Field("faceCamera", &TextMesh::faceCamera)
        .Field("bold", &TextMesh::bold);
}

}  // namespace engine
