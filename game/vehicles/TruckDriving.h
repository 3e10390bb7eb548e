#pragma once
// The joystick driving model shared by the player's vehicles (the transport truck's tractor and the crushing
// truck): one fixed step drives at the part of the stick that points ahead (backing up when it points
// behind), turns towards the stick at a rate proportional to the angle still to turn (full beyond maxAngle),
// turns the front wheels for show, and keeps the body upright. A vehicle not under control stands still; one
// whose stick is let go (or whose movement lock is closed) stops dead on the ground plane.

#include "engine/core/Math.h"
#include "engine/physics/PhysicsFwd.h"

namespace engine {
class GameObject;
}

namespace game {

class JoystickControl;

class TruckDriving {
  public:
    /// The drive speed while the work boost is on, as a factor.
    static constexpr float WorkBoostFactor = 1.5f;

    /// What a vehicle drives with (its scene data).
    struct Setup {
        /// World units per second at full forward stick.
        float speed = 0;
        /// Turning rate factor: radians per second at full rate are steeringSpeed x pi / 2.
        float steeringSpeed = 0;
        /// Degrees at which steering reaches full rate; also the front wheels' largest turn.
        float maxAngle = 40;
        engine::GameObject* leftWheel = nullptr;
        engine::GameObject* rightWheel = nullptr;
    };
    /// The results of the last steering step, kept on the vehicle for show and the console.
    struct Steer {
        engine::Vec3& forward;
        float& turnAmount;
        float& offsetAngle;
    };

    /// One fixed step of a vehicle with body `body`, controlled or not, read from `joystick` (none: no
    /// stick).
    static void FixedStep(engine::Rigidbody& body, bool isControl, const JoystickControl* joystick,
                          const Setup& setup, const Steer& steer);
    /// Velocity and spin to zero; with `toGround`, the body's height back to 0 as well.
    static void Stop(engine::Rigidbody& body, bool toGround);

  private:
    static void Drive(engine::Rigidbody& body, engine::Vec2 stick, const Setup& setup, const Steer& steer);
    static void SteerWheels(float yawRate, const Setup& setup);
};

}  // namespace game
