#include "game/vehicles/LockRotate.h"
#include "engine/core/Reflect.h"

namespace game {

void LockRotate::Awake() {
    rotation_ = transform().Rotation();
}

void LockRotate::Update() {
    transform().SetRotation(rotation_);
}

void LockRotate::LateUpdate() {
    // Again after tweens and animators, which run between Update and LateUpdate and may turn the parent.
    transform().SetRotation(rotation_);
}

void LockRotate::Reflect(engine::TypeBuilder<LockRotate>&) {}

}  // namespace game
