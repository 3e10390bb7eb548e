#include "game/buildings/PadInput.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/vehicles/JoystickControl.h"
#include "game/vehicles/TruckTrailer.h"

namespace game {

bool PadInput::IsTruck(const engine::Collider& other) {
    return other.CompareTagInBody(TRUCK_TAG);
}

bool PadInput::IsTruckCab(const engine::Collider& other) {
    return IsTruck(other) && other.GetComponentInParent<TruckTrailer>() == nullptr;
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
    return rt ? rt->clock().DeltaTime() : 0.0f;
}

}  // namespace game
