#pragma once
// The interface a component implements to receive pointer events from the screen interface.
//
// Routing (UiSystem): a press goes to the topmost raycast target under the pointer (an enabled Image or Text
// with raycastTarget, inside every mask above it, under no canvas group that blocks raycasts) and bubbles up
// the parents to the nearest object with an active, enabled component whose HandledPointerEvents() has the
// event's bit; every such component on that object receives it, in component order. Then:
//  - Down: to the handler found from the hit. The drag handler (found from the hit the same way, for Drag)
//    gets InitializePotentialDrag at once.
//  - BeginDrag / Drag: once the pointer has moved UiSystem::DragThreshold() pixels from the press (or at the
//    first movement when the drag handler cleared PointerEvent::useDragThreshold), BeginDrag, then Drag at
//    every movement. When the drag handler is not the pressed object, the pressed object gets Up at the
//    start of the drag and no Click follows.
//  - Up: to the object that took the press, wherever the pointer is.
//  - Click: after Up, when the click handler found from the hit under the release is the pressed object.
//  - EndDrag: after Up and Click, when a drag had begun.
// A handler may deactivate or destroy objects (its own too); later calls skip what is gone. The player's
// pointer and queued taps are delivered in the frame's input phase, before FixedUpdate and Update of the
// same frame; UiSystem::RoutePointer and UiSystem::Tap deliver at once.

#include <cstdint>

#include "engine/ui/UiTypes.h"

namespace engine {

class IPointerHandler {
  public:
    virtual ~IPointerHandler() = default;

    /// The events this handler takes, as PointerMask bits; events it does not take bubble past it.
    virtual uint32_t HandledPointerEvents() const { return AllPointerEvents; }

    virtual void OnPointerDown(PointerEvent& /*event*/) {}
    virtual void OnPointerUp(PointerEvent& /*event*/) {}
    virtual void OnPointerClick(PointerEvent& /*event*/) {}
    virtual void OnInitializePotentialDrag(PointerEvent& /*event*/) {}
    virtual void OnBeginDrag(PointerEvent& /*event*/) {}
    virtual void OnDrag(PointerEvent& /*event*/) {}
    virtual void OnEndDrag(PointerEvent& /*event*/) {}
};

}  // namespace engine
