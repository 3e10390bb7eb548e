#pragma once
// Keeps a label or marker carried by a moving object from turning with it: the world rotation it had on
// creation is written back every frame.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class LockRotate : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<LockRotate>& type);
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

  private:
    engine::Quat rotation_{1, 0, 0, 0};
};

}  // namespace game
