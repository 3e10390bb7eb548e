#include "game/vehicles/HandleInput.h"

#include "engine/core/Reflect.h"
#include "engine/input/Input.h"

namespace game {

using engine::Input;

void HandleInput::Start() {
    IsCanTouch = true;
}

void HandleInput::Update() {
    if (!IsTouching && Input::PointerOverUi()) return;
    if (!IsCanTouch) {
        IsTouching = false;
        MoveOffset = engine::Vec2(0, 0);
        return;
    }
    const bool down = Input::PointerDown();
    if (down) {
        IsTouching = true;
        lastPos_ = Input::PointerPosition();
        MoveOffset = engine::Vec2(0, 0);
        OnTouchDown.Raise();
    }
    // A tap pressed and released within one frame is both a down and an up.
    if (Input::PointerUp()) {
        // Only a touch that was seen going down ends (it may have gone down while touches were off).
        if (!IsTouching) return;
        IsTouching = false;
        MoveOffset = engine::Vec2(0, 0);
        lastPos_ = engine::Vec2(0, 0);
        OnTouchUp.Raise();
    } else if (!down && IsTouching && Input::PointerHeld()) {
        const engine::Vec2 now = Input::PointerPosition();
        MoveOffset = lastPos_ - now;
        lastPos_ = now;
    }
}

engine::Vec2 HandleInput::GetMoveInput() const {
    return (IsCanTouch && IsTouching) ? MoveOffset : engine::Vec2(0, 0);
}

void HandleInput::Reflect(engine::TypeBuilder<HandleInput>& type) {
    type.Field("IsCanTouch", &HandleInput::IsCanTouch)
        .Field("IsTouching", &HandleInput::IsTouching)
        .Field("MoveOffset", &HandleInput::MoveOffset);
}

}  // namespace game
