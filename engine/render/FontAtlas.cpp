/*
 * Bakes glyph bitmaps on demand into one square coverage image, packed left to right in horizontal
 * shelves. On a miss Get asks Reserve for room, which opens shelves and has Grow double the image;
 * if that fails, Get empties the atlas with Reset and tries once more. Baking, growing and
 * emptying each take a fresh stamp, which tells users that a texture or glyph box is out of date.
 */
#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/render/FontImpl.h"

namespace engine {

namespace {
constexpr int Buckets[] = {10, 12, 14, 16, 18, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 112, 128};
constexpr int Padding = 1;

// Versions and generations of every atlas come from one sequence (see the header).
std::atomic<uint64_t> g_nextStamp{1};
uint64_t NextStamp() {
    return g_nextStamp.fetch_add(1);
}

// A run's atlases, by font (the fonts live for the process).
struct RunAtlases {
    // Held by unique_ptr so that references returned by Of survive the vector growing.
    std::vector<std::pair<const Font::Impl*, std::unique_ptr<FontAtlas>>> byFont;
};
}  // namespace

FontAtlas& FontAtlas::Of(const Font& font) {
    Font::Impl* impl = font.impl();
    RunAtlases* run = RunState<RunAtlases>::Current();
    if (run == nullptr) return *impl->atlas;
    for (const auto& [owner, atlas] : run->byFont) {
        if (owner == impl) return *atlas;
    }
    return *run->byFont.emplace_back(impl, std::make_unique<FontAtlas>(impl)).second;
}

// Size 17 picks 18, size 200 picks 128, and a NaN or infinite size picks 10.
int FontAtlas::BucketFor(float pixelSize) {
    if (!std::isfinite(pixelSize)) return Buckets[0];
    for (int b : Buckets) {
        if (b >= pixelSize) return b;
    }
    return Buckets[std::size(Buckets) - 1];
}

FontAtlas::FontAtlas(Font::Impl* font)
    : font_(font),
      pixels_(size_t(StartSize) * StartSize, 0),
      version_(NextStamp()),
      generation_(NextStamp()) {}

// Keeps the current size, so an atlas that has grown stays large.
void FontAtlas::Reset() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    glyphs_.clear();
    shelfX_ = shelfY_ = Padding;
    shelfH_ = 0;
    generation_ = NextStamp();
    version_ = NextStamp();
}

void FontAtlas::Grow() {
    const int bigger = size_ * 2;
    std::vector<uint8_t> next(size_t(bigger) * bigger, 0);
    // Copied row by row because the stride changes: going from 512 to 1024, pixel (5, 2) moves
    // from offset 1029 to 2053.
    for (int y = 0; y < size_; ++y)
        std::memcpy(&next[size_t(y) * bigger], &pixels_[size_t(y) * size_], size_);
    pixels_.swap(next);
    // Every baked glyph keeps its pixel place; only the current shelf and the ones after it see the new
    // width.
    size_ = bigger;
    version_ = NextStamp();
}

// Finds room for a w by h bitmap. In a 512 image with shelfX_ at 500, a glyph 20 wide does not fit
// (500 + 20 + 1 > 512), so a new shelf starts below the tallest glyph of the current one.
bool FontAtlas::Reserve(int w, int h, int& x, int& y) {
    if (w + 2 * Padding > MaxSize || h + 2 * Padding > MaxSize) return false;
    for (;;) {
        if (shelfX_ + w + Padding > size_) {
            shelfY_ += shelfH_ + Padding;
            shelfX_ = Padding;
            shelfH_ = 0;
        }
        if (shelfY_ + h + Padding <= size_) break;
        if (size_ >= MaxSize) return false;
        Grow();
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + Padding;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

const FontAtlas::Glyph& FontAtlas::Get(char32_t cp, int bucket) {
    const uint64_t key = (uint64_t(bucket) << 32) | uint64_t(cp);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    g.bucket = bucket;
    if (font_->loaded && cp != U' ' && cp != U'\t' && cp != U'\n' && cp != U'\r') {
        const int index = font_->GlyphIndex(cp);
        const float scale = font_->Scale(static_cast<float>(bucket));
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&font_->info, index, scale, scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        int ax = 0, ay = 0;
        bool placed = w > 0 && h > 0 && Reserve(w, h, ax, ay);
        // Empties the atlas only for a glyph that would fit an empty one; a larger glyph would
        // wipe everything and still fail.
        if (!placed && w > 0 && h > 0 && w + 2 * Padding <= MaxSize && h + 2 * Padding <= MaxSize) {
            // Full at the largest size: start over. Glyphs handed out before are stale now (see the header).
            Log::Warning("font atlas full; rebaking glyphs");
            Reset();
            placed = Reserve(w, h, ax, ay);
        }
        if (placed) {
            // The offset and the stride both use size_, so they must be computed after Reserve,
            // which may have grown the image.
            stbtt_MakeGlyphBitmap(&font_->info, &pixels_[size_t(ay) * size_ + ax], w, h, size_, scale, scale,
                                  index);
            g.drawable = true;
            g.x0 = static_cast<float>(x0);
            g.y0 = static_cast<float>(y0);
            g.x1 = static_cast<float>(x1);
            g.y1 = static_cast<float>(y1);
            g.u0 = static_cast<float>(ax);
            g.v0 = static_cast<float>(ay);
            g.u1 = static_cast<float>(ax + w);
            g.v1 = static_cast<float>(ay + h);
            version_ = NextStamp();
        }
    }
    // Blank and unplaced glyphs are stored too, so they are not tried again until a reset. Storing
    // comes last because Reset clears the table.
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace engine
