#pragma once
// Small shared types of the screen interface: rectangles in canvas units, the pointer event that handlers
// receive, the enums of images, scroll views and layout groups, and the registration of the interface's
// component types.
//
// Spaces used throughout engine/ui:
//   window pixels  origin at the top left of the window, y down (Input, Draw2D, PointerEvent positions);
//   canvas units   the root canvas's space: origin at the centre of the screen, y up, one unit is
//                  Canvas::ScaleFactor() pixels;
//   local units    an element's own space: origin at its pivot, y up, in canvas units before the element's
//                  own rotation and scale (RectTransform::Rect()).

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

/// An axis-aligned rectangle with y up: (x, y) is its lower-left corner.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Inside, edges included at the lower left and excluded at the upper right.
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    bool operator==(const UiRect&) const = default;
};

/// How an Image covers its rectangle.
enum class ImageType { Simple, Filled };

/// How a filled Image cuts its rectangle. The fill origin is, for Horizontal: 0 left, 1 right; for
/// Vertical: 0 bottom, 1 top; for Radial360: 0 bottom, 1 right, 2 top, 3 left (where the sweep starts).
enum class ImageFillMethod { Horizontal, Vertical, Radial360 };

/// What a ScrollRect does at the edges of its content: let it go anywhere, or keep the viewport covered.
enum class ScrollMovement { Unrestricted, Clamped };

/// How a LayoutGroup places its children: one column, one row, or a grid of equal cells.
enum class LayoutKind { Vertical, Horizontal, Grid };

/// The pointer callbacks of IPointerHandler.
enum class PointerEventType : uint32_t { Down, Up, Click, InitializePotentialDrag, BeginDrag, Drag, EndDrag };

/// The bit of one callback in IPointerHandler::HandledPointerEvents().
constexpr uint32_t PointerMask(PointerEventType type) {
    return 1u << static_cast<uint32_t>(type);
}
/// Every callback.
constexpr uint32_t AllPointerEvents = (1u << 7) - 1;

/// One pointer's state as the interface routes it. Positions are window pixels (y down); convert them with
/// RectTransform::ScreenToLocal.
struct PointerEvent {
    /// Where the pointer is now.
    Vec2 position{0, 0};
    /// Movement since the previous event of this press (zero on the press itself).
    Vec2 delta{0, 0};
    /// Where the pointer went down.
    Vec2 pressPosition{0, 0};
    int pointerId = 0;
    /// True between BeginDrag and EndDrag.
    bool dragging = false;
    /// Cleared by a drag handler in OnInitializePotentialDrag to get drags from the first pixel of movement
    /// instead of after UiSystem's drag threshold (a joystick wants that; a scroll list does not).
    bool useDragThreshold = true;
    /// True until a drag handler other than the pressed object starts dragging (then no click follows).
    bool eligibleForClick = true;
    /// The object whose handler took the press (none when nothing did).
    Ref<GameObject> pressTarget;
    /// The topmost raycast target under the pointer now (none when the pointer is over no element).
    Ref<GameObject> hoverTarget;
    /// The object whose handler takes the drag (none when nothing under the press does).
    Ref<GameObject> dragTarget;
};

}  // namespace engine
