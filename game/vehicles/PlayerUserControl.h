#pragma once
// Feeds the joystick to the walking body each fixed step: while the joystick is dragged and the movement lock
// is open the body walks along the joystick's direction (screen x to world x, screen y to world z, not turned
// with the camera); otherwise it is actively stopped.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class JoystickControl;
class PlayerMotion;

class PlayerUserControl : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<PlayerUserControl>& type);
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    /* FIELDS */
    engine::Ref<JoystickControl> joystickControl;
    engine::Ref<PlayerMotion> playerMotion;
    /// Input was applied in the last fixed step.
    bool isTouching = false;

  private:
    void FindJoystick();
};

}  // namespace game
