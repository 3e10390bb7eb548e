// HingeJoint: the motor turns the body by the right-hand rule about the axis, and limits hold.

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/HingeJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::Vec3;

class HingeJointTest : public physicstest::PhysicsFixture {
  protected:
    // A 1 m door hinged about world y through its left edge (its origin is its centre).
    engine::HingeJoint* Door(engine::Rigidbody* connected = nullptr) {
        engine::GameObject* door = Object("Door", {0.5f, 0, 0});
        Box(door, {1, 2, 0.1f});
        engine::Rigidbody* rb = Body(door);
        rb->angularDrag = 0;
        rb->sleepThreshold = 0;
        auto* hinge = door->AddComponent<engine::HingeJoint>();
        hinge->anchor = {-0.5f, 0, 0};
        hinge->axis = {0, 1, 0};
        hinge->connectedBody = connected;
        return hinge;
    }
};

TEST_F(HingeJointTest, MotorAndLimits) {
    struct Case {
        const char* name;
        float target;  // degrees/s
        bool limits;
        float seconds;
        float angle;  // expected, degrees
    };
    const std::vector<Case> cases = {
        {"motor, free", 90, false, 1, 90},
        {"motor up to the upper limit", 90, true, 2, 45},
        {"motor down to the lower limit", -90, true, 2, -30},
        {"no motor: stays", 0, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        engine::HingeJoint* hinge = Door();
        hinge->useMotor = c.target != 0;
        hinge->motor = {c.target, 500};
        hinge->useLimits = c.limits;
        hinge->limits = {-30, 45};
        Steps(static_cast<int>(c.seconds * 60));
        ASSERT_TRUE(hinge->IsMade());
        EXPECT_NEAR(hinge->angle(), c.angle, 2.0f);
        if (!c.limits && c.target != 0) {
            EXPECT_NEAR(hinge->velocity(), c.target, 1.0f);
        }
        if (c.limits) {
            EXPECT_NEAR(hinge->velocity(), 0, 5.0f) << "held at the limit";
        }
        // The hinge edge stays put while the door turns about it.
        const engine::Transform& t = hinge->transform();
        EXPECT_NEAR(glm::length(t.TransformPoint({-0.5f, 0, 0}) - Vec3(0, 0, 0)), 0, 0.02f);
    }
}

TEST_F(HingeJointTest, PositiveAngleTurnsByTheRightHandRule) {
    engine::HingeJoint* hinge = Door();
    hinge->useMotor = true;
    hinge->motor = {90, 500};
    Steps(60);
    // A quarter turn about +y takes the door's +x side to -z.
    const Vec3 right = hinge->transform().Right();
    EXPECT_NEAR(right.z, -1.0f, 0.05f);
    EXPECT_GT(hinge->angle(), 80.0f);
}

TEST_F(HingeJointTest, ConnectedBodyAndItsLoss) {
    engine::GameObject* frame = Object("Frame", {0, 0, 0});
    Box(frame, {0.1f, 2, 0.1f});
    engine::Rigidbody* frameBody = Body(frame, true);
    engine::HingeJoint* hinge = Door(frameBody);
    hinge->useMotor = true;
    hinge->motor = {90, 500};
    Steps(30);
    EXPECT_EQ(physics->JointCount(), 1u);
    EXPECT_NEAR(hinge->angle(), 45, 3);
    // The frame goes: the joint is unmade, the door keeps turning freely.
    runtime->Destroy(frame);
    Steps(2);
    EXPECT_FALSE(hinge->IsMade());
    EXPECT_EQ(hinge->angle(), 0);
    EXPECT_EQ(physics->JointCount(), 0u);
    // No body on the joint's own object: a warning, no joint.
    engine::GameObject* loose = Object("Loose", {5, 0, 0});
    loose->AddComponent<engine::HingeJoint>();
    Steps(1);
    EXPECT_TRUE(engine::Log::Contains("HingeJoint on 'Loose' needs a Rigidbody"));
}

}  // namespace
