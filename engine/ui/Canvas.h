#pragma once
// The root of a screen-space interface: an overlay covering the whole window, drawn over the 3D scene.
// Its rectangle is the window in canvas units, scaled from a reference resolution: with
// matchWidthOrHeight m, the scale factor is 2^lerp(log2(w / refW), log2(h / refH), m), so 0 keeps the
// reference width across the window, 1 the reference height, and values between blend the two.
// Canvases draw in sortOrder (higher on top), equal orders in hierarchy order. A canvas below another
// canvas is drawn as part of the outer one, as a plain element (its sortOrder and scaling are unused).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Canvas : public Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<Canvas>& type);
    /// The reference resolution the game's interface is laid out for, in canvas units.
    static constexpr Vec2 DefaultReferenceResolution{768, 1280};

    void OnEnable() override;
    void OnDisable() override;

    /* SCALING */
    /// Pixels per canvas unit at the current screen size (UiSystem::CurrentScreenSize()).
    float ScaleFactor() const;
    /// Pixels per canvas unit at `screenSize` pixels; 1 for a degenerate screen or reference.
    float ScaleFactorFor(Vec2 screenSize) const;
    /// The canvas's rectangle in its own space (centred on the origin), canvas units, at the current size.
    UiRect Rect() const;
    /// The same at `screenSize` pixels.
    UiRect RectFor(Vec2 screenSize) const;

    /* HIERARCHY */
    /// True when no parent carries a Canvas (only root canvases are drawn on their own).
    bool IsRootCanvas() const;
    /// Every enabled canvas of active objects in the current run, in no particular order (the interface sorts
    /// them).
    static std::vector<Canvas*> AllEnabled();

    /* FIELDS */
    int sortOrder = 0;
    Vec2 referenceResolution = DefaultReferenceResolution;
    /// 0 matches the reference width, 1 the reference height (0..1).
    float matchWidthOrHeight = 0;
};

}  // namespace engine
