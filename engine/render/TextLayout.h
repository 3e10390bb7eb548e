#pragma once
// Lays text out into glyph quads for drawing: lines broken at '\n' and, when wrapping, between words (a word
// wider than the box is broken between characters), aligned in a box, glyphs placed with the same advances
// and kerning as Font::MeasureWidth. Works headless; only drawing needs the GL renderer.

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"
#include "engine/render/RenderFwd.h"

namespace engine {

/// One glyph to draw: its box in pixels (y down) and its place in the font's atlas in atlas pixels.
struct GlyphQuad {
    Vec2 p0, p1;
    Vec2 uv0, uv1;
};

class TextLayout {
  public:
    /// A laid-out line: where its pen starts, its baseline, its width, and its glyphs in `glyphs`.
    struct Line {
        float x = 0;
        float baseline = 0;
        float width = 0;
        size_t firstGlyph = 0;
        size_t glyphCount = 0;
    };

    /// Lays out UTF-8 `text` at `pixelSize` (em height) in `box` with `align`; with `wrap`, lines are broken
    /// to fit the box's width. Text may overflow the box; the caller clips.
    static TextLayout Build(const Font& font, std::string_view text, const Rect2D& box, float pixelSize,
                            TextAlign align, bool wrap);

    std::vector<GlyphQuad> glyphs;
    std::vector<Line> lines;
    /// Widest line and total height (lines times the line height).
    Vec2 size{0, 0};
    /// The atlas generation the glyph boxes belong to (see FontAtlas.h).
    uint64_t atlasGeneration = 0;
};

}  // namespace engine
