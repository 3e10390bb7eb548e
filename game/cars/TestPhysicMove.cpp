/*
 * Turns the joystick direction into velocities for a physics body at each fixed step. FixedUpdate
 * passes the stick and the current rotation to Compute, which touches no component state, then
 * writes the resulting Step to the body, the front wheels and the reflected fields. Without a drag
 * the stick is zero and so is the Step, which stops the car and straightens its wheels.
 */
#include "game/cars/TestPhysicMove.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/JoystickControl.h"

namespace game {

using engine::Vec3;

TestPhysicMove::Step TestPhysicMove::Compute(const engine::Quat& rotation, engine::Vec2 stick, float speed,
                                             float steeringSpeed, float maxAngle) {
    Step step;
    // Strength scales only the turn: the stick is normalised below, so half a stick drives as fast
    // as a full one. The early return also avoids normalising a zero vector.
    const float strength = std::min(1.0f, glm::length(stick));
    if (strength <= 1e-6f) return step;
    const Vec3 ground = glm::normalize(Vec3(stick.x, 0, stick.y));
    const Vec3 local = glm::inverse(rotation) * ground;
    Vec3 heading = rotation * Vec3(0, 0, 1);
    heading.y = 0;
    // A car pointing straight up or down has no level heading, so +Z stands in for it.
    heading = glm::length(heading) > 1e-6f ? glm::normalize(heading) : Vec3(0, 0, 1);
    // Rounding can push the dot product just past 1, where acos would give NaN.
    step.offsetAngle = glm::degrees(std::acos(std::clamp(glm::dot(heading, ground), -1.0f, 1.0f)));
    // On level ground local.y is 0, so the turn is a quarter turn towards the stick's side.
    const float turn = std::atan2(local.x, local.y);
    step.forward = Vec3(0, turn, 0);
    // local.z is the cosine between stick and nose on level ground: at speed 8, a stick 60 degrees
    // off gives 4, and one behind the car reverses it.
    step.velocity = (rotation * Vec3(0, 0, 1)) * speed * local.z;
    // With a limit of 40, a stick 10 degrees off turns at a quarter of the full rate, and from 40
    // degrees on at the full rate.
    const float rate = maxAngle > 0 ? std::clamp(step.offsetAngle / maxAngle, -1.0f, 1.0f) : 1.0f;
    step.angularVelocity = step.forward * steeringSpeed * rate * strength;
    // For that quarter rate at steeringSpeed 2 and full stick, 1.571 * 2 * 0.25 is 0.785 rad/s,
    // which shows as 15.7 degrees of wheel yaw.
    step.wheelYaw = std::clamp(step.angularVelocity.y * maxAngle * 0.5f, -maxAngle, maxAngle);
    return step;
}

void TestPhysicMove::Awake() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
}

void TestPhysicMove::FixedUpdate() {
    engine::Rigidbody* body = rb.Get();
    const JoystickControl* joystick = JoystickControl::Resolve(joystickControl);
    if (body == nullptr) return;
    const engine::Vec2 stick =
        joystick != nullptr && joystick->IsDrag() ? joystick->GetDirection() : engine::Vec2(0, 0);
    const Step step = Compute(transform().Rotation(), stick, speed, steeringSpeed, MAX_ANGLE);
    forward = step.forward;
    offsetAngle = step.offsetAngle;
    m_TurnAmount = step.forward.y;
    body->SetVelocity(step.velocity);
    body->SetAngularVelocity(step.angularVelocity);
    const engine::Quat wheel = engine::math::Euler(Vec3(0, step.wheelYaw, 0));
    for (const auto* ref : {&leftFontWheelTrans, &rightFronWheelTrans}) {
        if (engine::GameObject* w = ref->Get()) w->transform().SetLocalRotation(wheel);
    }
    const engine::Quat rotation = transform().Rotation();
    // Once the up axis leans, the rotation is rebuilt from the heading's yaw alone, dropping pitch
    // and roll.
    if ((rotation * Vec3(0, 1, 0)).y < 1 - 1e-6f) {
        const Vec3 h = rotation * Vec3(0, 0, 1);
        body->SetRotation(engine::math::Euler(Vec3(0, glm::degrees(std::atan2(h.x, h.z)), 0)));
    }
}

void TestPhysicMove::Reflect(engine::TypeBuilder<TestPhysicMove>& type) {
    type.Field("rb", &TestPhysicMove::rb)
        .Field("forward", &TestPhysicMove::forward)
        .Field("speed", &TestPhysicMove::speed)
        .Field("steeringSpeed", &TestPhysicMove::steeringSpeed)
        .Field("joystickControl", &TestPhysicMove::joystickControl)
        .Field("leftFontWheelTrans", &TestPhysicMove::leftFontWheelTrans)
        .Field("rightFronWheelTrans", &TestPhysicMove::rightFronWheelTrans)
        .Field("m_TurnAmount", &TestPhysicMove::m_TurnAmount)
        .Field("offsetAngle", &TestPhysicMove::offsetAngle)
        .Field("MAX_ANGLE", &TestPhysicMove::MAX_ANGLE);
}

}  // namespace game
