/*
 * Scales per-second rates by the frame's delta time, so drift and spin keep the same speed at any
 * frame rate.
 */
#include "game/vehicles/MoveAndRotate.h"

#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"

namespace game {

void MoveAndRotate::Update() {
    const engine::Runtime* rt = engine::Runtime::Current();
    // Without a current runtime the time step is 0, so both steps below come out as zero.
    const float dt = rt ? rt->clock().DeltaTime() : 0;
    if (isMove) transform().Translate(move * dt, false);
    if (isRotate) transform().Rotate(rotate * dt, space == engine::Space::Self);
}

void MoveAndRotate::Reflect(engine::TypeBuilder<MoveAndRotate>& type) {
    type.Field("move", &MoveAndRotate::move)
        .Field("rotate", &MoveAndRotate::rotate)
        .Field("space", &MoveAndRotate::space)
        .Field("isMove", &MoveAndRotate::isMove)
        .Field("isRotate", &MoveAndRotate::isRotate);
}

}  // namespace game
