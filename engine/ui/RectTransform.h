#pragma once
// The rectangle of an interface element, placed inside its parent's rectangle (or the canvas's) by anchors,
// a pivot, an anchored position and a size delta, as prefab data describes panels and buttons.
//
// Placement in the parent's local units (see UiTypes.h for the spaces):
//   anchor points  A = parent.min + parent.size * anchorMin,  B = parent.min + parent.size * anchorMax
//   size           (B - A) + sizeDelta            (point anchors: sizeDelta is the size)
//   pivot position A + (B - A) * pivot + anchoredPosition + the object's Transform local position (x, y)
//   own rect       origin at the pivot: (-pivot * size, size)
// then the object's Transform turns the rect about the pivot by its local rotation as seen from the front
// (about z: counter-clockwise on screen; about y: narrower, as a card flip) and scales it by its local scale
// (x, y). The Transform's local position is an extra
// offset (prefab data leaves it zero; a short press animation can move it). An object under a canvas
// without a RectTransform takes its parent's rectangle unchanged.
// Everything is computed from the fields when asked: a change is seen at once, with no dirty flags.

#include <array>
#include <optional>

#include <glm/mat3x3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Canvas;

/// Where an element lives: its local rectangle and the maps to canvas units and window pixels.
struct UiSpace {
    /// The element's rectangle in its local units (origin at its pivot).
    UiRect rect;
    /// Local units to canvas units (the root canvas's space).
    glm::mat3 toCanvas{1.0f};
    /// Pixels per canvas unit.
    float scaleFactor = 1;
    /// The window, in pixels.
    Vec2 screenSize{0, 0};

    /// Local units to window pixels (y down).
    glm::mat3 ToScreen() const;
    /// A local point in window pixels.
    Vec2 LocalToScreen(Vec2 local) const;
    /// The rect's corners in window pixels in drawing order: top left, top right, bottom right, bottom left.
    std::array<Vec2, 4> ScreenCorners() const;
    /// False for a map whose unit square covers almost nothing (an element scaled to nothing or turned
    /// edge-on): such an element has no area to hit or to place things in, and the map is not inverted.
    static bool Invertible(const glm::mat3& m);
};

class RectTransform : public Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<RectTransform>& type);
    /* LAYOUT */
    /// The element's rectangle in its local units (origin at the pivot, y up); empty when not on a canvas.
    UiRect Rect() const;
    /// Width and height in local units.
    Vec2 Size() const { return Rect().Size(); }
    /// This element's space inside its parent's space `parent`.
    UiSpace PlaceIn(const UiSpace& parent) const;
    /// The space of `go` (with a RectTransform or not) under its topmost canvas, at the current screen size
    /// (or at `screenSize`); none when no parent carries a Canvas.
    static std::optional<UiSpace> SpaceOf(const GameObject& go);
    static std::optional<UiSpace> SpaceOf(const GameObject& go, Vec2 screenSize);
    /// The space the parent gives this element; none when not on a canvas.
    std::optional<UiSpace> ParentSpace() const;
    /// The root canvas above (or on) this object; nullptr when none. Valid for the current call only.
    Canvas* RootCanvas() const;

    /* SCREEN (window pixels, y down) */
    /// The corners in drawing order: top left, top right, bottom right, bottom left; zeros when not on a
    /// canvas.
    std::array<Vec2, 4> ScreenCorners() const;
    /// The smallest pixel rectangle holding the corners.
    Rect2D ScreenRect() const;
    /// The centre of the rectangle in pixels.
    Vec2 ScreenCenter() const;
    /// A window point in local units (origin at the pivot, y up); none when not on a canvas or when the
    /// element is scaled to nothing.
    std::optional<Vec2> ScreenToLocal(Vec2 screenPoint) const;
    /// A local point (origin at the pivot) in window pixels.
    Vec2 LocalToScreen(Vec2 localPoint) const;
    /// True when the window point falls inside the (possibly turned) rectangle.
    bool ContainsScreenPoint(Vec2 screenPoint) const;

    /* ANCHORED POSITION CONVERSIONS */
    /// The point of the parent's rect that anchoredPosition counts from, in the parent's local units.
    Vec2 AnchorReference() const;
    /// The pivot in the parent's local units.
    Vec2 PositionInParent() const;
    /// Moves the pivot to a point in the parent's local units (changes anchoredPosition).
    void SetPositionInParent(Vec2 parentLocal);
    /// The pivot in canvas units (origin at the centre of the screen, y up).
    Vec2 CanvasPosition() const;
    void SetCanvasPosition(Vec2 canvasPoint);
    /// The pivot in window pixels.
    Vec2 ScreenPosition() const;
    void SetScreenPosition(Vec2 screenPoint);
    /// Sets the width (axis 0) or height (axis 1) in local units, keeping the anchors (changes sizeDelta).
    void SetSizeWithCurrentAnchors(int axis, float size);

    /* ROTATION AND SCALE (stored in the object's Transform) */
    /// Rotation about z in degrees, counter-clockwise on screen.
    float Rotation() const;
    void SetRotation(float degrees);
    Vec2 Scale() const;
    void SetScale(Vec2 scale);

    /* FIELDS */
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    /// The pivot's offset from the anchor reference point, in the parent's local units.
    Vec2 anchoredPosition{0, 0};
    /// The size minus the distance between the anchor points (for point anchors: the size).
    Vec2 sizeDelta{100, 100};
};

}  // namespace engine
