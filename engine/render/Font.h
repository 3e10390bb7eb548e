#pragma once
// The interface font (DejaVu Sans from fonts-dejavu-core, rasterised with stb_truetype): text measurement
// for layout, available headless, and glyph atlases for the renderer.

#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class Font {
  public:
    /// The default font, loaded on first use; when the font file is missing, measurements fall back to a
    /// fixed advance of 0.55 em per character and a warning is logged once.
    static Font& Default();
    static Font& DefaultBold();

    /// Width in pixels of one line of UTF-8 text at `pixelSize` (em height).
    float MeasureWidth(std::string_view text, float pixelSize) const;
    /// Distance between baselines of two lines at `pixelSize`.
    float LineHeight(float pixelSize) const;
    /// Ascent above the baseline at `pixelSize`.
    float Ascent(float pixelSize) const;
    bool Loaded() const;

    // The renderer's side (atlas baking, glyph quads) is declared by the renderer next to its own code.
    struct Impl;
    Impl* impl() const { return impl_; }

  private:
    explicit Font(bool bold);
    Impl* impl_ = nullptr;
};

}  // namespace engine
