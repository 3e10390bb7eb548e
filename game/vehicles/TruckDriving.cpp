/*
 * Turns one stick reading into a body's velocity and spin for a fixed step, holding no state of
 * its own. FixedStep chooses between Drive and Stop. Drive takes the stick's part along the
 * heading as speed and its angle to the heading as turn, then hands the spin to SteerWheels.
 * Results leave through the body, the wheel objects and the references in Steer.
 */
#include "game/vehicles/TruckDriving.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/BuffManager.h"
#include "game/core/GameData.h"
#include "game/vehicles/JoystickControl.h"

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
    // Written as a negated comparison so that a NaN length returns 0 as well.
    if (!(la > 1e-6f) || !(lb > 1e-6f)) return 0;
    // Rounding can push the cosine just past 1, where acos would give NaN.
    const float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * engine::math::Rad2Deg;
}

}  // namespace

void TruckDriving::FixedStep(engine::Rigidbody& body, bool isControl, const JoystickControl* joystick,
                             const Setup& setup, const Steer& steer) {
    if (!isControl) {
        Stop(body, false);
        return;
    }
    if (joystick != nullptr && joystick->IsDrag() && GameData::Instance().IsCanMove()) {
        const Vec2 stick = joystick->GetDirection();
        Drive(body, Finite(stick) ? stick : Vec2(0, 0), setup, steer);
    } else {
        // Only Drive writes the steer results and the wheel angles, so both keep their last values
        // while the vehicle stands.
        Stop(body, true);
    }
}

void TruckDriving::Drive(engine::Rigidbody& body, Vec2 stick, const Setup& setup, const Steer& steer) {
    const float value = std::min(glm::length(stick), 1.0f);
    const Vec3 d(stick.x, 0, stick.y);
    const engine::Quat rotation = body.rotation();
    const Vec3 heading = rotation * engine::math::Forward();
    const Vec3 local = glm::inverse(rotation) * d;

    // The struct is const but its members are references, so these writes land in the vehicle's
    // own fields.
    steer.offsetAngle = AngleBetween(heading, d);
    // The local vertical part is about 0 for an upright truck, so the turn is a quarter turn to the stick's
    // side. A stick dead behind has no side (and a zero's sign would pick a half turn): it turns right.
    if (std::abs(local.x) < 1e-6f && steer.offsetAngle > 90) {
        steer.turnAmount = HalfPi;
    } else {
        steer.turnAmount = std::clamp(std::atan2(local.x, local.y), -HalfPi, HalfPi);
    }
    steer.forward = Vec3(0, steer.turnAmount, 0);

    BuffManager* buffs = BuffManager::Instance();
    const float boost = buffs != nullptr && buffs->IsWorkBoost ? WorkBoostFactor : 1.0f;
    // A stick held straight sideways has no part along the heading, so the truck turns on the
    // spot. The whole velocity is replaced, its vertical part included.
    body.SetVelocity(heading * (local.z * setup.speed * boost));
    // With maxAngle 40, a stick 20 degrees off gives 0.5; at steeringSpeed 1.2 and full stick the
    // spin is 1.571 x 1.2 x 0.5, about 0.94 radians per second. A maxAngle of 0 or less means full
    // rate and avoids the division.
    const float angleRate =
        setup.maxAngle > 0 ? std::clamp(steer.offsetAngle / setup.maxAngle, -1.0f, 1.0f) : 1.0f;
    const Vec3 spin = steer.forward * (setup.steeringSpeed * angleRate * value);
    body.SetAngularVelocity(spin);
    SteerWheels(spin.y, setup);

    const Vec3 euler = engine::math::EulerAngles(rotation);
    if (euler.x != 0 || euler.z != 0) body.SetRotation(engine::math::Euler(Vec3(0, euler.y, 0)));
}

void TruckDriving::Stop(engine::Rigidbody& body, bool toGround) {
    body.SetVelocity(Vec3(0, 0, 0));
    body.SetAngularVelocity(Vec3(0, 0, 0));
    if (!toGround) return;
    const Vec3 p = body.position();
    if (p.y != 0) body.SetPosition(Vec3(p.x, 0, p.z));
}

void TruckDriving::SteerWheels(float yawRate, const Setup& setup) {
    engine::GameObject* left = setup.leftWheel;
    if (left == nullptr) return;
    // A spin of 0.94 with maxAngle 40 turns the wheels 0.94 x 40 x 0.5, about 19 degrees. The
    // limit is made positive because clamp needs its bounds in order.
    const float limit = std::abs(setup.maxAngle);
    const float yaw = std::clamp(yawRate * setup.maxAngle * 0.5f, -limit, limit);
    left->transform().SetLocalEulerAngles(Vec3(0, std::isfinite(yaw) ? yaw : 0.0f, 0));
    if (engine::GameObject* right = setup.rightWheel)
        right->transform().SetLocalRotation(left->transform().LocalRotation());
}

}  // namespace game
