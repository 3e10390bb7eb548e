#pragma once
// The tractor of the player's transport truck, steered by the joystick in every fixed step: it drives at
// the part of the stick that points ahead (backing up when the stick points behind) and turns towards the
// stick at a rate proportional to the angle still to turn, full beyond MAX_ANGLE (TruckDriving). Letting go
// of the stick stops it dead on the ground plane. The player camera follows whichever truck is enabled and
// controlled.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/physics/PhysicsFwd.h"
#include "game/vehicles/TruckDriving.h"

namespace game {

class JoystickControl;
class TruckTrailer;

class TruckHead : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<TruckHead>& type);
    /// Tags of the race zone's entry and exit.
    static constexpr const char* DoorInTrigger = "RaceDoor";
    static constexpr const char* DoorOutTrigger = "NormalDoor";
    /// The drive speed while the work boost is on, as a factor.
    static constexpr float WorkBoostFactor = TruckDriving::WorkBoostFactor;

    void Awake() override;
    /// The camera follows this truck and the player takes control of it.
    void OnEnable() override;
    void Start() override;
    /// Control ends (the object's own active flag is left alone).
    void OnDisable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    /* CONTROL */
    /// The player takes this truck: it takes `target`'s position and rotation when one is given, its
    /// trailer (shown again) falls in line behind it, and its object is activated.
    void StartControl(const engine::GameObject* target);
    /// StartControl with the target's pose given: the truck goes to `position` facing `rotation`.
    void StartControlAt(const engine::Vec3& position, const engine::Quat& rotation);
    /// The player leaves this truck: it stops and its object (and a trailer of its own) is deactivated.
    void StopControl();
    /// StopControl, with the truck left standing at `position` facing `rotation`, its trailer in line.
    void ParkAt(const engine::Vec3& position, const engine::Quat& rotation);
    bool IsControl() const { return isControl; }

    /* FIELDS */
    engine::Ref<engine::Rigidbody> rb;
    /// World units per second at full forward stick.
    float speed = 9;
    /// Turning rate factor: radians per second at full rate are steeringSpeed x pi / 2.
    float steeringSpeed = 1.2f;
    engine::Ref<JoystickControl> joystickControl;
    engine::Ref<engine::GameObject> leftFontWheelTrans;
    engine::Ref<engine::GameObject> rightFronWheelTrans;
    engine::Ref<TruckTrailer> truckTrailer;
    /// Results of the last steering step: the turn vector, the turn amount (radians) and the angle between
    /// heading and stick (degrees).
    engine::Vec3 forward{0, 0, 0};
    float m_TurnAmount = 0;
    float offsetAngle = 0;
    /// Degrees at which steering reaches full rate; also the front wheels' largest turn.
    float MAX_ANGLE = 40;
    bool isControl = false;

  private:
    void FindJoystick();
    void TakeControl(const engine::Vec3* position, const engine::Quat* rotation);
    // The trailer when it is an object of its own (it then shows, hides and moves with the tractor).
    TruckTrailer* SeparateTrailer() const;
};

}  // namespace game
