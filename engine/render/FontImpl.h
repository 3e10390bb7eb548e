#pragma once
// Private to the renderer: what a Font holds once loaded. Only engine/render includes this.

#include <stb_truetype.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/FontAtlas.h"

namespace engine {

struct Font::Impl {
    bool loaded = false;
    bool bold = false;
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    /// The atlas of uses outside a run; each run has its own (FontAtlas::Of).
    std::unique_ptr<FontAtlas> atlas;
    std::unordered_map<char32_t, int> glyphIndex;
    std::unordered_map<char32_t, int> advance;
    std::unordered_map<uint64_t, int> kern;

    /// Pixels per font unit at `pixelSize` (em height).
    float Scale(float pixelSize) const;
    int GlyphIndex(char32_t cp);
    /// Advance of `cp` and kerning between `a` and `b`, in pixels at `pixelSize`.
    float Advance(char32_t cp, float pixelSize);
    float Kern(char32_t a, char32_t b, float pixelSize);
};

}  // namespace engine
