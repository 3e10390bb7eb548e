#pragma once
// A car the joystick drives as a physics body: it rolls forward by how much the stick points ahead of it and
// turns towards the stick, faster the further off its heading the stick points; the front wheels show the
// turn, and the body is kept level.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/physics/PhysicsFwd.h"

namespace game {

class JoystickControl;

class TestPhysicMove : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<TestPhysicMove>& type);

    /// What one fixed step asks of the body for a stick.
    struct Step {
        engine::Vec3 velocity{0, 0, 0};
        engine::Vec3 angularVelocity{0, 0, 0};
        /// The turn vector (0, turn, 0), radians.
        engine::Vec3 forward{0, 0, 0};
        /// Degrees between the car's heading and the stick.
        float offsetAngle = 0;
        /// Local yaw of both front wheels, degrees.
        float wheelYaw = 0;
    };
    /// The step for a car at `rotation` with the stick pointing at `stick` (screen x, y; length 0..1).
    static Step Compute(const engine::Quat& rotation, engine::Vec2 stick, float speed, float steeringSpeed,
                        float maxAngle);

    void Awake() override;
    void FixedUpdate() override;

    /* FIELDS */
    engine::Ref<engine::Rigidbody> rb;
    engine::Vec3 forward{0, 0, 0};
    float speed = 8;
    float steeringSpeed = 2;
    engine::Ref<JoystickControl> joystickControl;
    engine::Ref<engine::GameObject> leftFontWheelTrans;
    engine::Ref<engine::GameObject> rightFronWheelTrans;
    float m_TurnAmount = 0;
    float offsetAngle = 0;
    float MAX_ANGLE = 40;
};

}  // namespace game
