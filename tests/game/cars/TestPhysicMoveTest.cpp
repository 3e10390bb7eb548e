// The joystick car's step: rolling by how far the stick points ahead, turning towards the stick's side at a
// rate that grows with the angle off the heading, the front wheels' turn, and nothing without a stick.

#include "game/cars/TestPhysicMove.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using engine::Vec2;
using engine::Vec3;
using game::TestPhysicMove;

// MaxAngle does two jobs in Compute: it is the offset in degrees at which the turn rate stops
// growing, and the limit of the wheels' yaw.
constexpr float Speed = 8, Steering = 2, MaxAngle = 40;
constexpr float HalfPi = std::numbers::pi_v<float> / 2;

engine::Quat Yaw(float degrees) {
    return engine::math::Euler(Vec3(0, degrees, 0));
}

TEST(TestPhysicMoveTest, StepsFollowTheStick) {
    struct Case {
        const char* what;
        float yaw;
        Vec2 stick;
        float forwardSpeed;  // along the car's heading
        float turn;          // the turn vector's y
        float offset;        // degrees
        float angularY;
    };
    const float s45 = std::sqrt(0.5f);
    // The rate is HalfPi * Steering * min(1, offset / MaxAngle). At 20.05 degrees that is 3.14 *
    // 20.05 / 40, about 1.57; at 45, 90 and 135 degrees it stays at the full 3.14.
    const Case cases[] = {
        {"straight ahead", 0, {0, 1}, Speed, 0, 0, 0},
        {"half stick ahead", 0, {0, 0.5f}, Speed, 0, 0, 0},
        {"to the right", 0, {1, 0}, 0, HalfPi, 90, HalfPi * Steering},
        {"to the left", 0, {-1, 0}, 0, -HalfPi, 90, -HalfPi * Steering},
        {"ahead and right", 0, {s45, s45}, Speed * s45, HalfPi, 45, HalfPi * Steering},
        {"slightly right",
         0,
         {std::sin(0.35f), std::cos(0.35f)},
         Speed * std::cos(0.35f),
         HalfPi,
         20.05f,
         HalfPi * Steering * 20.05f / 40},
        {"behind and right, car turned", 90, {-s45, -s45}, -Speed * s45, HalfPi, 135, HalfPi * Steering},
    };
    for (const Case& c : cases) {
        const TestPhysicMove::Step step =
            TestPhysicMove::Compute(Yaw(c.yaw), c.stick, Speed, Steering, MaxAngle);
        // Projecting the velocity on the car's own heading gives a signed rolling speed, so the
        // car turned by 90 degrees with the stick behind it expects a negative one.
        const Vec3 heading = Yaw(c.yaw) * Vec3(0, 0, 1);
        EXPECT_NEAR(glm::dot(step.velocity, heading), c.forwardSpeed, 1e-3f) << c.what;
        EXPECT_NEAR(step.forward.y, c.turn, 1e-3f) << c.what;
        EXPECT_NEAR(step.offsetAngle, c.offset, 0.05f) << c.what;
        const float strength = std::min(1.0f, glm::length(c.stick));
        EXPECT_NEAR(step.angularVelocity.y, c.angularY * strength, 2e-3f) << c.what;
        EXPECT_LE(std::abs(step.wheelYaw), MaxAngle) << c.what;
    }
}

TEST(TestPhysicMoveTest, WheelsTurnWithTheRateUpToTheirLimitAndNothingMovesWithoutAStick) {
    // A rate of 3.14 times 40 * 0.5 would give about 63 degrees, so the wheels stop at 40. The
    // tiny stick and steering below stay far under the limit and show the plain product.
    const TestPhysicMove::Step hard = TestPhysicMove::Compute(Yaw(0), {1, 0}, Speed, Steering, MaxAngle);
    EXPECT_FLOAT_EQ(hard.wheelYaw, MaxAngle);
    const TestPhysicMove::Step soft = TestPhysicMove::Compute(Yaw(0), {0.01f, 0}, Speed, 0.01f, MaxAngle);
    EXPECT_NEAR(soft.wheelYaw, soft.angularVelocity.y * MaxAngle * 0.5f, 1e-5f);
    // A zero stick has no direction to normalise. The exact comparisons would also fail on a NaN.
    const TestPhysicMove::Step none = TestPhysicMove::Compute(Yaw(30), {0, 0}, Speed, Steering, MaxAngle);
    EXPECT_EQ(none.velocity, Vec3(0, 0, 0));
    EXPECT_EQ(none.angularVelocity, Vec3(0, 0, 0));
}

}  // namespace
