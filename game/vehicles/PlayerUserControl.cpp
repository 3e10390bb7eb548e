/*
 * Polls the joystick each fixed step and passes its direction to PlayerMotion::Move(). References
 * already set are kept; a missing body is looked up on waking, a missing joystick on waking and
 * again in Start().
 */
#include "game/vehicles/PlayerUserControl.h"

#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "game/core/GameData.h"
#include "game/vehicles/JoystickControl.h"
#include "game/vehicles/PlayerMotion.h"

namespace game {

void PlayerUserControl::Awake() {
    FindJoystick();
    if (!playerMotion) playerMotion = GetComponent<PlayerMotion>();
}

void PlayerUserControl::Start() {
    // A joystick later in the scene is not awake yet when this body wakes: look again once all are.
    FindJoystick();
}

void PlayerUserControl::FindJoystick() {
    JoystickControl::Resolve(joystickControl);
}

void PlayerUserControl::FixedUpdate() {
    PlayerMotion* motion = playerMotion.Get();
    if (motion == nullptr) return;
    const JoystickControl* joystick = joystickControl.Get();
    if (joystick != nullptr && joystick->IsDrag() && GameData::Instance().IsCanMove()) {
        const engine::Vec2 d = joystick->GetDirection();
        // The strength is carried over unchanged: (0.6, 0.8) becomes (0.6, 0, 0.8), still of
        // length 1.
        motion->Move(engine::Vec3(d.x, 0, d.y));
        isTouching = true;
    } else {
        isTouching = false;
        // Move() sets velocities that would otherwise persist, so skipping the call would let the
        // body coast on with its last ones.
        motion->Move(engine::Vec3(0, 0, 0));
    }
}

void PlayerUserControl::Reflect(engine::TypeBuilder<PlayerUserControl>& type) {
    type.Field("joystickControl", &PlayerUserControl::joystickControl)
        .Field("playerMotion", &PlayerUserControl::playerMotion)
        .Field("isTouching", &PlayerUserControl::isTouching);
}

}  // namespace game
