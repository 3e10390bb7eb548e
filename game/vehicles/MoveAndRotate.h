#pragma once
// Spins or drifts a decoration: every frame it moves by `move` per second in world space and turns by
// `rotate` degrees per second about the axes of `space`.

#include "engine/app/DemoComponents.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class MoveAndRotate : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<MoveAndRotate>& type);
    void Update() override;

    /* FIELDS */
    /// World units per second, world axes.
    engine::Vec3 move{0, 0, 0};
    /// Degrees per second.
    engine::Vec3 rotate{0, 0, 0};
    /// The axes the rotation turns about: the object's own or the world's.
    engine::Space space = engine::Space::Self;
    bool isMove = true;
    bool isRotate = true;
};

}  // namespace game
