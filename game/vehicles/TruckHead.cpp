#include "game/vehicles/TruckHead.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/BuffManager.h"
#include "game/core/GameData.h"
#include "game/vehicles/CameraControl.h"
#include "game/vehicles/JoystickControl.h"
#include "game/vehicles/TruckTrailer.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float HalfPi = 1.57079632679f;

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Unsigned angle in degrees between two horizontal directions; 0 when either has no length.
float AngleBetween(Vec3 a, Vec3 b) {
    a.y = 0;
    b.y = 0;
    const float la = glm::length(a);
    const float lb = glm::length(b);
    if (!(la > 1e-6f) || !(lb > 1e-6f)) return 0;
    const float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * engine::math::Rad2Deg;
}

}  // namespace

void TruckHead::Awake() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    if (!rb) engine::Log::Warning("TruckHead on '" + Name() + "' has no Rigidbody; it cannot drive");
    FindJoystick();
    if (TruckTrailer* trailer = truckTrailer.Get()) trailer->SetTruckHead(this);
}

void TruckHead::OnEnable() {
    if (CameraControl* camera = CameraControl::GetCameraControl()) camera->SetFollower(&gameObject());
    StartControl(nullptr);
}

void TruckHead::Start() {
    // A joystick or camera later in the scene is not awake yet when the truck wakes: look again once all are.
    FindJoystick();
    if (CameraControl* camera = CameraControl::GetCameraControl(); camera != nullptr && isControl)
        camera->SetFollower(&gameObject());
}

void TruckHead::OnDisable() {
    // Deactivation may come from a parent (the truck of another level is shown): setting the object's
    // own flag here would keep it hidden when its level comes back.
    isControl = false;
}

void TruckHead::FindJoystick() {
    JoystickControl::Resolve(joystickControl);
}

void TruckHead::StartControl(const engine::GameObject* target) {
    if (target == nullptr || target == &gameObject()) {
        TakeControl(nullptr, nullptr);
        return;
    }
    const Vec3 p = target->transform().Position();
    const engine::Quat q = target->transform().Rotation();
    TakeControl(&p, &q);
}

void TruckHead::StartControlAt(const Vec3& position, const engine::Quat& rotation) {
    TakeControl(&position, &rotation);
}

void TruckHead::TakeControl(const Vec3* position, const engine::Quat* rotation) {
    isControl = true;
    // A truck that never woke has not told its trailer where it hangs yet: before the tractor moves.
    if (TruckTrailer* trailer = SeparateTrailer()) trailer->SetTruckHead(this);
    engine::Rigidbody* body = rb.Get();
    if (position != nullptr && rotation != nullptr) {
        if (body != nullptr) {
            body->SetPosition(*position);
            body->SetRotation(*rotation);
        } else {
            transform().SetPositionAndRotation(*position, *rotation);
        }
    }
    if (body != nullptr) {
        body->SetVelocity(Vec3(0, 0, 0));
        body->SetAngularVelocity(Vec3(0, 0, 0));
    }
    if (TruckTrailer* trailer = SeparateTrailer()) {
        trailer->gameObject().SetActive(true);
        trailer->FallInLine();
    }
    gameObject().SetActive(true);
}

void TruckHead::StopControl() {
    isControl = false;
    if (engine::Rigidbody* body = rb.Get()) Stop(*body, false);
    gameObject().SetActive(false);
    if (TruckTrailer* trailer = SeparateTrailer()) trailer->gameObject().SetActive(false);
}

void TruckHead::ParkAt(const Vec3& position, const engine::Quat& rotation) {
    StopControl();
    if (TruckTrailer* trailer = SeparateTrailer()) trailer->SetTruckHead(this);
    // Out of the physics world now: the transforms are the poses the bodies come back with.
    transform().SetPositionAndRotation(position, rotation);
    if (TruckTrailer* trailer = SeparateTrailer()) trailer->FallInLine();
}

TruckTrailer* TruckHead::SeparateTrailer() const {
    TruckTrailer* trailer = truckTrailer.Get();
    return trailer != nullptr && &trailer->gameObject() != &gameObject() ? trailer : nullptr;
}

void TruckHead::FixedUpdate() {
    engine::Rigidbody* body = rb.Get();
    if (body == nullptr) return;
    if (!isControl) {
        Stop(*body, false);
        return;
    }
    const JoystickControl* joystick = joystickControl.Get();
    if (joystick != nullptr && joystick->IsDrag() && GameData::Instance().IsCanMove()) {
        const Vec2 stick = joystick->GetDirection();
        Drive(*body, Finite(stick) ? stick : Vec2(0, 0));
    } else {
        Stop(*body, true);
    }
}

void TruckHead::Drive(engine::Rigidbody& body, Vec2 stick) {
    const float value = std::min(glm::length(stick), 1.0f);
    const Vec3 d(stick.x, 0, stick.y);
    const engine::Quat rotation = body.rotation();
    const Vec3 heading = rotation * engine::math::Forward();
    const Vec3 local = glm::inverse(rotation) * d;

    offsetAngle = AngleBetween(heading, d);
    // The local vertical part is about 0 for an upright truck, so the turn is a quarter turn to the stick's
    // side. A stick dead behind has no side (and a zero's sign would pick a half turn): it turns right.
    if (std::abs(local.x) < 1e-6f && offsetAngle > 90) {
        m_TurnAmount = HalfPi;
    } else {
        m_TurnAmount = std::clamp(std::atan2(local.x, local.y), -HalfPi, HalfPi);
    }
    forward = Vec3(0, m_TurnAmount, 0);

    BuffManager* buffs = BuffManager::Instance();
    const float boost = buffs != nullptr && buffs->IsWorkBoost ? WorkBoostFactor : 1.0f;
    body.SetVelocity(heading * (local.z * speed * boost));
    const float angleRate = MAX_ANGLE > 0 ? std::clamp(offsetAngle / MAX_ANGLE, -1.0f, 1.0f) : 1.0f;
    const Vec3 spin = forward * (steeringSpeed * angleRate * value);
    body.SetAngularVelocity(spin);
    SteerWheels(spin.y);

    const Vec3 euler = engine::math::EulerAngles(rotation);
    if (euler.x != 0 || euler.z != 0) body.SetRotation(engine::math::Euler(Vec3(0, euler.y, 0)));
}

void TruckHead::Stop(engine::Rigidbody& body, bool toGround) {
    body.SetVelocity(Vec3(0, 0, 0));
    body.SetAngularVelocity(Vec3(0, 0, 0));
    if (!toGround) return;
    const Vec3 p = body.position();
    if (p.y != 0) body.SetPosition(Vec3(p.x, 0, p.z));
}

void TruckHead::SteerWheels(float yawRate) {
    engine::GameObject* left = leftFontWheelTrans.Get();
    if (left == nullptr) return;
    const float limit = std::abs(MAX_ANGLE);
    const float yaw = std::clamp(yawRate * MAX_ANGLE * 0.5f, -limit, limit);
    left->transform().SetLocalEulerAngles(Vec3(0, std::isfinite(yaw) ? yaw : 0.0f, 0));
    if (engine::GameObject* right = rightFronWheelTrans.Get())
        right->transform().SetLocalRotation(left->transform().LocalRotation());
}

void TruckHead::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(DoorInTrigger)) {
        if (CameraControl* camera = CameraControl::GetCameraControl()) camera->ShowRacingCamera();
    } else if (other.CompareTag(DoorOutTrigger)) {
        if (CameraControl* camera = CameraControl::GetCameraControl()) camera->ShowPlayerCamera();
    }
}

void TruckHead::Reflect(engine::TypeBuilder<TruckHead>& type) {
    type.Field("rb", &TruckHead::rb)
        .Field("speed", &TruckHead::speed)
        .Field("steeringSpeed", &TruckHead::steeringSpeed)
        .Field("joystickControl", &TruckHead::joystickControl)
        .Field("leftFontWheelTrans", &TruckHead::leftFontWheelTrans)
        .Field("rightFronWheelTrans", &TruckHead::rightFronWheelTrans)
        .Field("truckTrailer", &TruckHead::truckTrailer)
        .Field("forward", &TruckHead::forward)
        .Field("m_TurnAmount", &TruckHead::m_TurnAmount)
        .Field("offsetAngle", &TruckHead::offsetAngle)
        .Field("MAX_ANGLE", &TruckHead::MAX_ANGLE)
        .Field("isControl", &TruckHead::isControl);
}

}  // namespace game
