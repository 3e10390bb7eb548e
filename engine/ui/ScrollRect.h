#pragma once
// A scroll view: dragging moves its content (a child rectangle, usually holding a LayoutGroup) inside the
// viewport, which clips it like a RectMask. With Clamped movement the content never uncovers the viewport:
// content smaller than the viewport stays at the side its pivot names (pivot y = 1 keeps a short list at
// the top). After a drag the content glides on with the release speed, slowing by decelerationRate per
// second of real time.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/UiFwd.h"

namespace engine {

class ScrollRect : public Component, public IPointerHandler {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<ScrollRect>& type);
    void LateUpdate() override;
    void OnDisable() override;

    /* POINTER */
    uint32_t HandledPointerEvents() const override;
    void OnInitializePotentialDrag(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

    /* SCROLLING */
    /// The viewport: the `viewport` field, or this object's RectTransform. Valid for the current call only.
    RectTransform* Viewport() const;
    /// Moves the content by `delta` in the viewport's local units on the enabled axes, then clamps.
    void ScrollBy(Vec2 delta);
    /// Keeps the content covering the viewport (Clamped); does nothing for Unrestricted.
    void Clamp();
    /// Where the content is, 0..1 on each axis: x 0 shows the left edge, y 1 shows the top edge. An axis
    /// whose content fits inside the viewport reads 0.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    /// Glide speed in the viewport's local units per second.
    Vec2 Velocity() const { return velocity_; }
    /// Stops gliding.
    void StopMovement() { velocity_ = {0, 0}; }
    bool IsDragging() const { return dragging_; }

    /* FIELDS */
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Clamped;
    bool inertia = true;
    /// The fraction of the glide speed left after one second.
    float decelerationRate = 0.135f;

  private:
    // The content's bounds and the viewport's rect, both in the viewport's local units.
    bool Bounds(UiRect& contentBounds, UiRect& viewBounds) const;
    // How far the content must move to cover the viewport (zero when it does).
    Vec2 ClampOffset() const;
    std::optional<Vec2> PointerInViewport(Vec2 screenPoint) const;
    // Moves the content by a vector in the viewport's local units, whatever the axis flags say.
    void MoveContent(Vec2 delta);

    Vec2 velocity_{0, 0};
    Vec2 lastPointer_{0, 0};  // viewport local units
    bool dragging_ = false;
};

}  // namespace engine
