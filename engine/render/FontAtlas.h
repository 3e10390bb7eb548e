#pragma once
// The glyph atlas of one Font: glyph bitmaps baked on demand (stb_truetype) into one 8-bit coverage image
// that the GL renderer uploads as a texture. Glyphs are baked at a few sizes ("buckets") and scaled to the
// size asked for, so text of any size stays sharp without one bitmap per size.
//
// Texture coordinates are in atlas pixels: the atlas grows (512 -> 1024 -> 2048, keeping every glyph where it
// is) and the renderer divides by the size it uploads. When even 2048 x 2048 is full the atlas is emptied and
// Generation() changes; glyph boxes from before are then stale and must be looked up again.
//
// The atlases belong to the run: each runtime bakes into atlases of its own, made on first use and gone with
// it, so what one run baked (and how full it got) never shows in the next. Versions and generations are
// never repeated by any atlas of the process, so a texture uploaded from one atlas is never taken for
// another's.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Font.h"

namespace engine {

class FontAtlas {
  public:
    static constexpr int StartSize = 512;
    static constexpr int MaxSize = 2048;

    /// One baked glyph at its bucket size: its box relative to the pen on the baseline (y down) and its place
    /// in the atlas, both in bucket pixels. `drawable` is false for blanks (space) and when the font is
    /// missing.
    struct Glyph {
        bool drawable = false;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        int bucket = 0;
    };

    /// The current run's atlas of `font` (each font has its own); with no runtime current (tools), the one
    /// atlas of `font` that every use outside a run shares.
    static FontAtlas& Of(const Font& font);
    /// The baking size used for text of `pixelSize` (em height): the smallest bucket not below it, at most
    /// 128.
    static int BucketFor(float pixelSize);

    /// The glyph of `codepoint` baked at `bucket`, baking it now when new. The reference lasts until the next
    /// Get.
    const Glyph& Get(char32_t codepoint, int bucket);

    int Width() const { return size_; }
    int Height() const { return size_; }
    /// Width() * Height() coverage bytes, row by row from the top.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    /// Changes whenever a glyph is baked or the atlas grows (the texture needs uploading).
    uint64_t Version() const { return version_; }
    /// Changes when the atlas is emptied (see the top of this file).
    uint64_t Generation() const { return generation_; }
    /// Glyphs baked so far.
    size_t GlyphCount() const { return glyphs_.size(); }

    /// An empty atlas of `font`.
    explicit FontAtlas(Font::Impl* font);

  private:
    bool Reserve(int w, int h, int& x, int& y);
    void Grow();
    void Reset();

    Font::Impl* font_;
    int size_ = StartSize;
    std::vector<uint8_t> pixels_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    uint64_t version_;
    uint64_t generation_;
};

}  // namespace engine
