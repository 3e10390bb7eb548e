/*
 * Walks the 2D command list once and appends four vertices per quad, opening a batch only when the
 * texture or clip differs from the last batch's. Only that last batch is compared, which keeps the
 * list's order: textures A, B, A make three batches. Text is laid out here into glyph quads that
 * take the same path as plain quads, with a font atlas as their texture.
 */
#include "engine/render/Draw2DBatcher.h"

#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"

namespace engine {

namespace {

bool Finite(const Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The clip rectangle counts only when `clipped` is set, so leftover values on unclipped commands
// do not split a batch. `first` and `count` are in quads: with 12 vertices present, a new batch
// starts at 3.
void AddQuad(std::vector<QuadVertex>& vertices, std::vector<UiBatch>& batches, const TextureRef& texture,
             const Draw2DCommand& cmd, const Vec2 corners[4], const Vec2 uvs[4], uint32_t color) {
    if (batches.empty() || !(batches.back().texture == texture) || batches.back().clipped != cmd.clipped ||
        (cmd.clipped && (batches.back().clip.x != cmd.clip.x || batches.back().clip.y != cmd.clip.y ||
                         batches.back().clip.w != cmd.clip.w || batches.back().clip.h != cmd.clip.h))) {
        UiBatch b;
        b.texture = texture;
        b.clipped = cmd.clipped;
        b.clip = cmd.clip;
        b.first = static_cast<uint32_t>(vertices.size() / 4);
        batches.push_back(b);
    }
    for (int i = 0; i < 4; ++i)
        vertices.push_back({Vec3(corners[i], 0), uvs[i], color});
    ++batches.back().count;
}

}  // namespace

void Draw2DBatcher::Build(const Draw2DList& list, std::vector<QuadVertex>& vertices,
                          std::vector<UiBatch>& batches) {
    for (const Draw2DCommand& cmd : list.Commands()) {
        // The negated test also skips a NaN alpha, which `a <= 0` would let through.
        if (!(cmd.color.a > 0)) continue;
        bool ok = true;
        for (const Vec2& c : cmd.corners)
            ok = ok && Finite(c);
        if (!ok) continue;
        if (cmd.clipped && (cmd.clip.w <= 0 || cmd.clip.h <= 0)) continue;
        const uint32_t color = PackColor(cmd.color);
        if (cmd.kind == Draw2DCommand::Kind::Quad) {
            Vec2 uvs[4];
            // A bad texture coordinate becomes (0, 0) and the quad is kept; only bad corners drop
            // it.
            for (int i = 0; i < 4; ++i)
                uvs[i] = Finite(cmd.uv[i]) ? cmd.uv[i] : Vec2(0);
            AddQuad(vertices, batches, TextureRef::File(cmd.texture), cmd, cmd.corners, uvs, color);
            continue;
        }
        if (cmd.text.empty()) continue;
        const Font& font = cmd.bold ? Font::DefaultBold() : Font::Default();
        const Rect2D box{cmd.corners[0].x, cmd.corners[0].y, cmd.corners[2].x - cmd.corners[0].x,
                         cmd.corners[2].y - cmd.corners[0].y};
        const TextLayout layout = TextLayout::Build(font, cmd.text, box, cmd.pixelSize, cmd.align, cmd.wrap);
        const TextureRef atlas{cmd.bold ? TextureRef::Kind::FontBold : TextureRef::Kind::FontRegular, {}};
        for (const GlyphQuad& g : layout.glyphs) {
            // Two opposite corners become four: (10, 20) and (18, 32) give (10, 20), (18, 20),
            // (18, 32), (10, 32).
            const Vec2 corners[4] = {g.p0, {g.p1.x, g.p0.y}, g.p1, {g.p0.x, g.p1.y}};
            const Vec2 uvs[4] = {g.uv0, {g.uv1.x, g.uv0.y}, g.uv1, {g.uv0.x, g.uv1.y}};
            AddQuad(vertices, batches, atlas, cmd, corners, uvs, color);
        }
    }
}

}  // namespace engine
