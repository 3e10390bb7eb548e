#pragma once
// The crushing truck the player drives on the crash ground in place of the transport truck: its turning
// rollers break wrecks, whose parts land in the part storage on its bed. It drives exactly as the transport
// truck's tractor (TruckDriving). Crushing stops while the bed is full (the rollers stand still, their
// colliders off, and the damage-car pack is offered once per filling) and starts again as soon as a part is
// taken off. Parked away it is inactive; the camera follows it while the player drives it.

#include "engine/anim/AnimFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/physics/PhysicsFwd.h"

namespace game {

class CarpartStorage;
class JoystickControl;

class CrashTruck : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<CrashTruck>& type);
    /// The pack offered when the bed fills up.
    static constexpr const char* DamageCarPack = "com.kavro.gearhollow.simple.damagecar";
    /// The rollers' animator parameter: 1 while crushing, 0 while stopped.
    static constexpr const char* RollerSpeed = "Speed";

    /// Follows the bed's fill from here on: crushing is on unless the bed is full.
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    /// Keeps the rollers' animation in step with the crushing state (an animator enabled again starts from
    /// its defaults).
    void Update() override;
    void FixedUpdate() override;

    /* CONTROL */
    /// The player takes this truck: it takes `target`'s position and rotation when one is given, its object
    /// is activated and the camera follows it.
    void StartControl(const engine::GameObject* target);
    /// StartControl with the target's pose given.
    void StartControlAt(const engine::Vec3& position, const engine::Quat& rotation);
    /// The player leaves this truck: it stops and its object is deactivated.
    void StopControl();

    /* CRUSHING */
    /// Rollers turning, both roller colliders on.
    void EnableCrash();
    /// Rollers still, both roller colliders off.
    void DisableCrash();
    bool IsCrashing() const { return crashing_; }
    /// Crushing off while the bed is full, on otherwise; the pack is offered when it has just filled up.
    void OnStorageCountChanged();

    /// The part storage on the bed (none when the truck has none).
    CarpartStorage* Storage() const;

    /* FIELDS (driving: as TruckHead) */
    engine::Ref<engine::Rigidbody> rb;
    float speed = 9;
    float steeringSpeed = 1.2f;
    engine::Ref<JoystickControl> joystickControl;
    engine::Ref<engine::GameObject> leftFontWheelTrans;
    engine::Ref<engine::GameObject> rightFronWheelTrans;
    engine::Vec3 forward{0, 0, 0};
    float m_TurnAmount = 0;
    float offsetAngle = 0;
    float MAX_ANGLE = 40;
    /// The player steers it now.
    bool isControl = false;

    /* FIELDS (crushing) */
    /// The rollers' animator (float "Speed").
    engine::Ref<engine::Animator> mfenshuijiAnimator;
    /// The two roller colliders that hit wrecks.
    engine::Ref<engine::Collider> mZhou1Co;
    engine::Ref<engine::Collider> mZhou2Co;
    /// The part storage on the bed.
    engine::Ref<CarpartStorage> carpartStorage;
    /// The life a wreck loses per roller hit.
    int damage = 1;

  private:
    void ListenToBed();
    void TakeControl(const engine::Vec3* position, const engine::Quat* rotation);
    void SetCrash(bool on);
    bool BedFull() const;

    bool crashing_ = true;
    bool listening_ = false;
};

}  // namespace game
