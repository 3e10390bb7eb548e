// Rigidbody: force modes, gravity, kinematic moves, teleports, freezing and sleep.

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::ForceMode;
using engine::Vec3;

class RigidbodyTest : public physicstest::PhysicsFixture {
  protected:
    // The mass is a plain field set after the body exists, so it takes effect at the next step; a
    // test that depends on it has to step once before pushing.
    engine::Rigidbody* Ball(const Vec3& at, float mass = 1) {
        engine::GameObject* go = Object("Ball", at);
        Sphere(go, 0.5f);
        engine::Rigidbody* rb = Body(go);
        rb->mass = mass;
        // With angular drag a spin would decay between steps, and the torque rows below expect it
        // to hold.
        rb->angularDrag = 0;
        return rb;
    }
};

// Force and Acceleration are spread over the step (times 1/60 s), while Impulse and VelocityChange
// act in full; Force and Impulse are also divided by the mass.
TEST_F(RigidbodyTest, ForceModes) {
    struct Case {
        ForceMode mode;
        bool torque;
        float expected;  // x velocity (or angular velocity about x) after one 1/60 s step, mass 2
    };
    // With 6 along x and 2 kg, Force gives 6 / 2 / 60 = 0.05 m/s and Impulse 6 / 2 = 3 m/s. The
    // torque rows use only the modes that ignore mass, so the sphere's inertia does not enter into
    // them.
    const std::vector<Case> cases = {
        {ForceMode::Force, false, 6.0f / 2 / 60},   {ForceMode::Acceleration, false, 6.0f / 60},
        {ForceMode::Impulse, false, 6.0f / 2},      {ForceMode::VelocityChange, false, 6.0f},
        {ForceMode::Acceleration, true, 6.0f / 60}, {ForceMode::VelocityChange, true, 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << static_cast<int>(c.mode) << (c.torque ? " torque" : ""));
        // Each row gets a fresh world. The balls all start at the origin, so one left from an
        // earlier row could collide with the next.
        TearDown();
        SetUp();
        engine::Rigidbody* rb = Ball({0, 0, 0}, 2);
        Steps(1);  // the mass is applied at the first step
        if (c.torque) {
            rb->AddTorque({6, 0, 0}, c.mode);
        } else {
            rb->AddForce({6, 0, 0}, c.mode);
        }
        Steps(1);
        const float v = c.torque ? rb->angularVelocity().x : rb->velocity().x;
        EXPECT_NEAR(v, c.expected, 1e-4f);
        Steps(1);
        // No force is added before this second step: an unchanged velocity shows that the first
        // one was used up and not applied again.
        const float after = c.torque ? rb->angularVelocity().x : rb->velocity().x;
        EXPECT_NEAR(after, c.expected, 1e-4f) << "a force lasts one step";
    }
}

TEST_F(RigidbodyTest, GravityDragAndFreezing) {
    physics->SetGravity({0, -9.81f, 0});
    // The balls are 5 m apart and 1 m wide, so none of them touches another during the run.
    engine::Rigidbody* falling = Ball({0, 0, 0});
    engine::Rigidbody* floating = Ball({5, 0, 0});
    floating->useGravity = false;
    engine::Rigidbody* frozen = Ball({10, 0, 0});
    // Each frozen axis has something working against it: gravity on y and the spin of 3 set below
    // on z.
    frozen->freezePositionY = true;
    frozen->freezeRotationZ = true;
    engine::Rigidbody* dragged = Ball({15, 0, 0});
    dragged->useGravity = false;
    dragged->drag = 2;
    dragged->SetVelocity({10, 0, 0});
    frozen->SetAngularVelocity({0, 0, 3});
    Steps(60);
    // Semi-implicit Euler: after n steps the fall is g dt² n(n + 1) / 2.
    EXPECT_NEAR(falling->velocity().y, -9.81f, 1e-3f);
    // After 60 steps this is 9.81 * 3660 / 7200, about 4.987 m, against 4.905 m for the exact
    // parabola; the tolerance is tight enough to tell them apart.
    EXPECT_NEAR(falling->position().y, -9.81f / 3600 * 60 * 61 / 2, 1e-3f);
    EXPECT_NEAR(falling->transform().Position().y, falling->position().y, 1e-5f) << "written back";
    EXPECT_EQ(floating->position(), Vec3(5, 0, 0));
    EXPECT_NEAR(frozen->position().y, 0, 1e-6f);
    EXPECT_NEAR(frozen->angularVelocity().z, 0, 1e-6f);
    // 1 / (1 + drag dt) per step for one second: about e^-2 of the speed is left.
    EXPECT_NEAR(dragged->velocity().x, 10 * std::pow(1 / (1 + 2.0f / 60), 60.0f), 0.01f);
}

TEST_F(RigidbodyTest, KinematicMovesPushAndTeleportsDoNot) {
    engine::GameObject* pusher = Object("Pusher", {-2, 0, 0});
    Box(pusher, {1, 1, 1});
    engine::Rigidbody* kin = Body(pusher, true);
    engine::Rigidbody* ball = Ball({0, 0, 0});
    // 6 m/s towards the ball by MovePosition.
    for (int i = 1; i <= 20; ++i) {
        // 0.1 m per 1/60 s step is 6 m/s. The pusher's face and the ball's surface are each 0.5
        // from their centres, so they meet at x -1, on step 10, and the other ten steps push.
        kin->MovePosition({-2 + 0.1f * static_cast<float>(i), 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(kin->velocity().x, 6.0f, 1e-3f);
    EXPECT_NEAR(pusher->transform().Position().x, 0.0f, 1e-5f);
    EXPECT_GT(ball->velocity().x, 3.0f) << "pushed along";
    // Moved by its transform it teleports: no velocity.
    pusher->transform().SetPosition({-10, 0, 0});
    Steps(2);
    // The 6 m/s left from the last MovePosition must not survive the jump, nor may the jump itself
    // be read as a very fast move.
    EXPECT_NEAR(kin->velocity().x, 0.0f, 1e-6f);
    EXPECT_EQ(kin->position(), Vec3(-10, 0, 0));
}

// Unlike a kinematic body, a dynamic one carries on at its old speed from the new place: 10 + 6 /
// 60 = 10.1 after one step.
TEST_F(RigidbodyTest, TeleportingADynamicBodyKeepsItsVelocity) {
    engine::Rigidbody* ball = Ball({0, 0, 0});
    ball->SetVelocity({6, 0, 0});
    Steps(1);
    ball->transform().SetPosition({10, 0, 0});
    Steps(1);
    EXPECT_NEAR(ball->position().x, 10.1f, 1e-4f);
    EXPECT_NEAR(ball->velocity().x, 6.0f, 1e-5f);
    ball->SetPosition({20, 0, 0});
    // SetPosition updates the body and its transform at once, so both are compared without a step.
    EXPECT_EQ(ball->position(), Vec3(20, 0, 0));
    EXPECT_EQ(ball->transform().Position(), Vec3(20, 0, 0));
}

TEST_F(RigidbodyTest, SleepAndWakeUp) {
    engine::Rigidbody* ball = Ball({0, 0, 0});
    ball->SetVelocity({1, 0, 0});
    ball->Sleep();
    // Awake at 1 m/s the ball would have moved about 0.17 m in these ten steps.
    Steps(10);
    EXPECT_TRUE(ball->IsSleeping());
    EXPECT_EQ(ball->position(), Vec3(0, 0, 0));
    ball->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(ball->IsSleeping());
    Steps(6);
    // Six steps at 1 m/s make 0.1 m. Sleep must therefore have dropped the earlier 1 m/s, or the
    // two would add up and give 0.2.
    EXPECT_NEAR(ball->position().x, 0.1f, 1e-4f);
    // Never sleeps with a threshold of 0; a resting body with one falls asleep after a while.
    ball->SetVelocity({0, 0, 0});
    ball->sleepThreshold = 0;
    Steps(200);
    EXPECT_FALSE(ball->IsSleeping());
    ball->sleepThreshold = 0.005f;
    Steps(200);
    EXPECT_TRUE(ball->IsSleeping());
    ball->WakeUp();
    EXPECT_FALSE(ball->IsSleeping());
}

TEST_F(RigidbodyTest, StateKeptWhileOutOfTheWorldAndBadMass) {
    engine::GameObject* go = Object("Late", {0, 0, 0});
    // Made inactive before the body is added, so the body holds its state itself until the object
    // is activated.
    go->SetActive(false);
    auto* rb = go->AddComponent<engine::Rigidbody>();
    Sphere(go, 0.5f);
    rb->SetVelocity({3, 0, 0});
    rb->AddForce({2, 0, 0}, ForceMode::Impulse);
    // The impulse counts at once, even outside the world: 3 + 2 / 1 kg = 5 m/s.
    EXPECT_EQ(rb->velocity(), Vec3(5, 0, 0));
    go->SetActive(true);
    Steps(6);
    EXPECT_NEAR(rb->position().x, 0.5f, 1e-4f);
    rb->mass = 0;
    Steps(1);
    EXPECT_TRUE(engine::Log::Contains("mass must be above 0"));
    rb->AddForce({1, 0, 0}, ForceMode::Impulse);
    // 5 m/s plus an impulse of 1 on 1 kg gives 6, read without a further step.
    EXPECT_NEAR(rb->velocity().x, 6.0f, 1e-4f) << "used as 1 kg";
}

}  // namespace
