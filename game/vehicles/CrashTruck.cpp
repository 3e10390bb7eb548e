#include "game/vehicles/CrashTruck.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/monetization/SmallShopPanel.h"
#include "game/parts/CarpartStorage.h"
#include "game/vehicles/CameraControl.h"
#include "game/vehicles/JoystickControl.h"
#include "game/vehicles/TruckDriving.h"

namespace game {

using engine::Vec3;

void CrashTruck::Awake() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    if (!rb) engine::Log::Warning("CrashTruck on '" + Name() + "' has no Rigidbody; it cannot drive");
    JoystickControl::Resolve(joystickControl);
    ListenToBed();
}

void CrashTruck::Start() {
    // A joystick or camera later in the scene is not awake yet when the truck wakes.
    JoystickControl::Resolve(joystickControl);
    if (CameraControl* camera = CameraControl::GetCameraControl(); camera != nullptr && isControl)
        camera->SetFollower(&gameObject());
}

void CrashTruck::ListenToBed() {
    CarpartStorage* storage = carpartStorage.Get();
    if (storage == nullptr || listening_) return;
    listening_ = true;
    // At once on waking, not before the first frame: a truck shown in a physics step can take parts before
    // that frame comes.
    storage->InitStorage();
    storage->OnItemStorageCountChanged.Connect(
        this, [this](const engine::Ref<engine::GameObject>&, int) { OnStorageCountChanged(); });
    // A bed restored full does not offer the pack: that is for the moment it fills up.
    SetCrash(!BedFull());
}

void CrashTruck::OnDisable() {
    // Deactivation may come from a parent: the object's own flag is left alone.
    isControl = false;
}

void CrashTruck::Update() {
    engine::Animator* animator = mfenshuijiAnimator.Get();
    const float wanted = crashing_ ? 1.0f : 0.0f;
    if (animator != nullptr && animator->IsActiveAndEnabled() && animator->GetFloat(RollerSpeed) != wanted)
        animator->SetFloat(RollerSpeed, wanted);
}

void CrashTruck::FixedUpdate() {
    engine::Rigidbody* body = rb.Get();
    if (body == nullptr) return;
    const TruckDriving::Setup setup{speed, steeringSpeed, MAX_ANGLE, leftFontWheelTrans.Get(),
                                    rightFronWheelTrans.Get()};
    TruckDriving::FixedStep(*body, isControl, joystickControl.Get(), setup,
                            {forward, m_TurnAmount, offsetAngle});
}

void CrashTruck::StartControl(const engine::GameObject* target) {
    if (target == nullptr || target == &gameObject()) {
        TakeControl(nullptr, nullptr);
        return;
    }
    const Vec3 p = target->transform().Position();
    const engine::Quat q = target->transform().Rotation();
    TakeControl(&p, &q);
}

void CrashTruck::StartControlAt(const Vec3& position, const engine::Quat& rotation) {
    TakeControl(&position, &rotation);
}

void CrashTruck::TakeControl(const Vec3* position, const engine::Quat* rotation) {
    engine::Rigidbody* body = rb.Get();
    if (position != nullptr && rotation != nullptr) {
        // Placed before it comes back into the physics world, so it never appears where it was parked.
        transform().SetPositionAndRotation(*position, *rotation);
        if (body != nullptr) {
            body->SetPosition(*position);
            body->SetRotation(*rotation);
        }
    }
    if (body != nullptr) TruckDriving::Stop(*body, false);
    gameObject().SetActive(true);
    // After the activation: OnDisable of an earlier parking has cleared the flag.
    isControl = true;
    if (CameraControl* camera = CameraControl::GetCameraControl()) camera->SetFollower(&gameObject());
    SetCrash(crashing_);
}

void CrashTruck::StopControl() {
    isControl = false;
    if (engine::Rigidbody* body = rb.Get()) TruckDriving::Stop(*body, false);
    gameObject().SetActive(false);
}

void CrashTruck::EnableCrash() {
    SetCrash(true);
}

void CrashTruck::DisableCrash() {
    SetCrash(false);
}

void CrashTruck::SetCrash(bool on) {
    crashing_ = on;
    if (engine::Animator* animator = mfenshuijiAnimator.Get())
        animator->SetFloat(RollerSpeed, on ? 1.0f : 0.0f);
    if (engine::Collider* roller = mZhou1Co.Get()) roller->SetEnabled(on);
    if (engine::Collider* roller = mZhou2Co.Get()) roller->SetEnabled(on);
}

bool CrashTruck::BedFull() const {
    CarpartStorage* storage = carpartStorage.Get();
    return storage != nullptr && storage->GetItemStoredCount() >= storage->GetMaxStorageCapacity();
}

void CrashTruck::OnStorageCountChanged() {
    if (!BedFull()) {
        EnableCrash();
        return;
    }
    const bool justFilled = crashing_;
    DisableCrash();
    // Every landing on a full bed reports a change too: the offer is for the moment it fills up.
    if (justFilled) SmallShopPanel::ShowShop(DamageCarPack);
}

CarpartStorage* CrashTruck::Storage() const {
    return carpartStorage.Get();
}

void CrashTruck::Reflect(engine::TypeBuilder<CrashTruck>& type) {
    type.Field("rb", &CrashTruck::rb)
        .Field("speed", &CrashTruck::speed)
        .Field("steeringSpeed", &CrashTruck::steeringSpeed)
        .Field("joystickControl", &CrashTruck::joystickControl)
        .Field("leftFontWheelTrans", &CrashTruck::leftFontWheelTrans)
        .Field("rightFronWheelTrans", &CrashTruck::rightFronWheelTrans)
        .Field("forward", &CrashTruck::forward)
        .Field("m_TurnAmount", &CrashTruck::m_TurnAmount)
        .Field("offsetAngle", &CrashTruck::offsetAngle)
        .Field("MAX_ANGLE", &CrashTruck::MAX_ANGLE)
        .Field("isControl", &CrashTruck::isControl)
        .Field("mfenshuijiAnimator", &CrashTruck::mfenshuijiAnimator)
        .Field("mZhou1Co", &CrashTruck::mZhou1Co)
        .Field("mZhou2Co", &CrashTruck::mZhou2Co)
        .Field("carpartStorage", &CrashTruck::carpartStorage)
        .Field("damage", &CrashTruck::damage);
}

}  // namespace game
