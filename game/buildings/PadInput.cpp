/*
 * Answers the pads' shared questions without keeping state of its own: collider tests from tags
 * and parent components, the joystick's drag state, and clock readings that fall back to zero
 * without a runtime.
 */
#include "game/buildings/PadInput.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/vehicles/CrashTruck.h"
#include "game/vehicles/JoystickControl.h"
#include "game/vehicles/TruckTrailer.h"

namespace game {

bool PadInput::IsTruck(const engine::Collider& other) {
    return other.CompareTagInBody(TRUCK_TAG);
}

bool PadInput::IsTruckCab(const engine::Collider& other) {
    // The tag test comes first, so colliders of other objects skip the parent searches.
    if (!IsTruck(other) || other.GetComponentInParent<TruckTrailer>() != nullptr) return false;
    // The crushing truck counts as a cab by its body; its rollers ride on the same body but are no cab.
    return !other.CompareTag(BREAKER_TAG) || other.GetComponentInParent<CrashTruck>() == nullptr;
}

JoystickControl* PadInput::Joystick(engine::Ref<JoystickControl>& joystick) {
    return JoystickControl::Resolve(joystick);
}

bool PadInput::IsDragging(engine::Ref<JoystickControl>& joystick) {
    const JoystickControl* js = Joystick(joystick);
    return js != nullptr && js->IsDrag();
}

double PadInput::RealNow() {
    const engine::Runtime* rt = engine::Runtime::Current();
    return rt ? rt->clock().RealtimeSinceStartup() : 0.0;
}

float PadInput::FrameTime() {
    const engine::Runtime* rt = engine::Runtime::Current();
    // A fallback of 0 makes a FillPad's progress stand still.
    return rt ? rt->clock().DeltaTime() : 0.0f;
}

}  // namespace game
