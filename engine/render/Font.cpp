/*
 * Loads one of two fixed font files and measures text through stb_truetype, or by fixed
 * proportions of the em size when the file cannot be used. The per-character tables hold font
 * units, so one entry serves every pixel size and Scale converts on the way out. Measuring is
 * const for callers but still fills those tables through the impl pointer.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/render/FontImpl.h"
#include "engine/render/Utf8.h"

namespace engine {

namespace {

constexpr const char* RegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* BoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Used when the font file is missing.
constexpr float FallbackAdvanceEm = 0.55f;
constexpr float FallbackAscentEm = 0.93f;
constexpr float FallbackLineEm = 1.17f;

// Rejects NaN, infinite, zero and negative sizes; the measuring functions then return 0.
bool ValidSize(float px) {
    return std::isfinite(px) && px > 0;
}

}  // namespace

float Font::Impl::Scale(float pixelSize) const {
    return loaded ? stbtt_ScaleForMappingEmToPixels(&info, pixelSize) : 0.0f;
}

// stb_truetype gives glyph 0 for a character the font lacks, and that 0 is cached too, so a
// missing character is searched for once.
int Font::Impl::GlyphIndex(char32_t cp) {
    auto it = glyphIndex.find(cp);
    if (it != glyphIndex.end()) return it->second;
    const int g = loaded ? stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) : 0;
    glyphIndex.emplace(cp, g);
    return g;
}

// Without a font every character is equally wide: 8.8 pixels at size 16.
float Font::Impl::Advance(char32_t cp, float pixelSize) {
    if (!loaded) return FallbackAdvanceEm * pixelSize;
    auto it = advance.find(cp);
    if (it == advance.end()) {
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, GlyphIndex(cp), &adv, &lsb);
        it = advance.emplace(cp, adv).first;
    }
    return it->second * Scale(pixelSize);
}

float Font::Impl::Kern(char32_t a, char32_t b, float pixelSize) {
    if (!loaded) return 0;
    // The first character takes the upper 32 bits, so "AV" and "VA" have separate entries.
    const uint64_t key = (uint64_t(a) << 32) | uint64_t(b);
    auto it = kern.find(key);
    if (it == kern.end()) {
        // Bounded so arbitrary text cannot grow the table without end.
        if (kern.size() > 65536) kern.clear();
        it = kern.emplace(key, stbtt_GetGlyphKernAdvance(&info, GlyphIndex(a), GlyphIndex(b))).first;
    }
    return it->second * Scale(pixelSize);
}

Font::Font(bool bold) : impl_(new Impl) {
    impl_->bold = bold;
    const char* path = bold ? BoldPath : RegularPath;
    // Copied in blocks through the stream buffer (a character at a time is slow under the sanitizers).
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string read = std::move(bytes).str();
        impl_->data.assign(read.begin(), read.end());
    }
    // stbtt_InitFont keeps a pointer into these bytes instead of copying them, so `data` must not
    // change or move while `info` is in use.
    if (!impl_->data.empty() && stbtt_InitFont(&impl_->info, impl_->data.data(),
                                               stbtt_GetFontOffsetForIndex(impl_->data.data(), 0)) != 0) {
        impl_->loaded = true;
        stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
    } else {
        Log::Warning(std::string("font ") + path + " missing or unreadable; text uses fixed-width estimates");
    }
    // Made even when loading failed; the atlas then hands out glyphs that are not drawable.
    impl_->atlas = std::make_unique<FontAtlas>(impl_);
}

Font& Font::Default() {
    // Never destroyed: glyph atlases stay valid for anything drawing during shutdown.
    static Font* font = new Font(false);
    return *font;
}

Font& Font::DefaultBold() {
    static Font* font = new Font(true);
    return *font;
}

bool Font::Loaded() const {
    return impl_->loaded;
}

// Newlines split the text and the widest line counts: lines of 30 and 42 pixels return 42.
float Font::MeasureWidth(std::string_view text, float pixelSize) const {
    if (!ValidSize(pixelSize)) return 0;
    const std::u32string cps = DecodeUtf8(text);
    float widest = 0, width = 0;
    char32_t prev = 0;
    for (char32_t cp : cps) {
        if (cp == U'\n') {
            widest = std::max(widest, width);
            width = 0;
            // Without this the first character of a line would be kerned against the last one of
            // the line before.
            prev = 0;
            continue;
        }
        if (cp == U'\r') continue;
        if (prev) width += impl_->Kern(prev, cp, pixelSize);
        width += impl_->Advance(cp, pixelSize);
        prev = cp;
    }
    // The last line has no newline behind it, so it is compared here.
    return std::max(widest, width);
}

float Font::LineHeight(float pixelSize) const {
    if (!ValidSize(pixelSize)) return 0;
    if (!impl_->loaded) return FallbackLineEm * pixelSize;
    // stb_truetype reports descent as a negative number, so subtracting it adds the depth: 900 -
    // (-200) + 0 is 1100 units.
    return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(pixelSize);
}

float Font::Ascent(float pixelSize) const {
    if (!ValidSize(pixelSize)) return 0;
    if (!impl_->loaded) return FallbackAscentEm * pixelSize;
    return impl_->ascent * impl_->Scale(pixelSize);
}

}  // namespace engine
