#include "game/vehicles/MoveAndRotate.h"

#include "engine/core/Runtime.h"

namespace game {

void MoveAndRotate::Update() {
    const engine::Runtime* rt = engine::Runtime::Current();
    const float dt = rt ? rt->clock().DeltaTime() : 0;
    if (isMove) transform().Translate(move * dt, false);
    if (isRotate) transform().Rotate(rotate * dt, space == engine::Space::Self);
}

}  // namespace game
