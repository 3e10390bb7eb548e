#pragma once
// A coloured rectangle, optionally textured with a sprite, optionally filled to a fraction (progress bars,
// cooldown rings): the panels, icons and buttons of the interface.

#include <array>
#include <string>
#include <vector>

#include "engine/core/ReflectFwd.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<Image>& type);
    /// A piece of a filled image: a convex quad in the unit square (x right, y up, (0, 0) the rectangle's
    /// lower-left corner), turning the same way as the rectangle's top-left, top-right, bottom-right,
    /// bottom-left; a triangle repeats its last point.
    using FillQuad = std::array<Vec2, 4>;

    /// The pieces that cover the filled part of the unit square. `origin` as in ImageFillMethod; `clockwise`
    /// only matters for Radial360; `amount` is clamped to 0..1 (NaN is 0). Nothing for an empty fill.
    static std::vector<FillQuad> FillGeometry(ImageFillMethod method, int origin, bool clockwise,
                                              float amount);
    /// The rectangle drawn inside `rect` (local units): `rect` itself, or with preserveAspect and a sprite
    /// of known size, the largest rectangle of the sprite's aspect inside it, placed by `pivot`.
    UiRect DrawRect(const UiRect& rect, Vec2 pivot) const;
    /// Sets the RectTransform's size to the sprite's size in pixels; false when the size is unknown.
    bool SetNativeSize();

    /* FIELDS */
    /// Texture resource path ("UI/Texture/Coin"), "" for a plain colour.
    std::string sprite;
    ImageType type = ImageType::Simple;
    ImageFillMethod fillMethod = ImageFillMethod::Horizontal;
    int fillOrigin = 0;
    /// The filled fraction, 0..1.
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;
};

}  // namespace engine
