// Driving the player's tractor with the stick: speed by the part of the stick ahead, turning by the angle
// still to turn, letting go, the work boost, the movement lock, taking and leaving control, and the truck
// staying upright on the ground while it shoves loose boxes about.

#include "game/vehicles/TruckHead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/Rigidbody.h"
#include "game/core/BuffManager.h"
#include "game/vehicles/TruckHeadGo.h"
#include "tests/game/vehicles/TruckFixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::TruckHead;

constexpr float Pi = 3.14159265f;
constexpr float Speed = 9;
constexpr float Steering = 1.2f;
// The turning rate the tractor reaches when far off its heading, in radians per second: 1.2 x pi /
// 2 = 1.885, or 108 degrees per second. The expected turns, wheel angles and timings below derive
// from it. Speed and Steering are set on the lone tractor only; a spawned truck keeps the values
// of its prefab.
constexpr float FullRate = Steering * Pi / 2;

class TruckHeadTest : public vehiclestest::TruckFixture {
  protected:
    // A lone tractor facing +z: a body on the ground plane with a box, no trailer.
    TruckHead* Tractor(Vec3 at = {0, 0, 0}) {
        engine::GameObject* go = runtime->CreateObject("TruckHead");
        // Built inactive, so that tag, layer, body, tuning and wheels are all in place before the
        // tractor first becomes active.
        go->SetActive(false);
        go->SetTag("Truck");
        go->SetLayer(TruckLayer);
        go->transform().SetPosition(at);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->mass = 4000;
        body->angularDrag = 0;
        body->useGravity = false;
        // With the height and two rotations frozen and no gravity, the body can only slide over
        // the ground plane and turn about the vertical.
        body->freezePositionY = true;
        body->freezeRotationX = true;
        body->freezeRotationZ = true;
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->center = {0, 1.5f, 0};
        box->size = {2.4f, 2.4f, 4};
        auto* head = go->AddComponent<TruckHead>();
        head->speed = Speed;
        head->steeringSpeed = Steering;
        engine::GameObject* left = runtime->CreateObject("LeftFrontWheel", go);
        engine::GameObject* right = runtime->CreateObject("RightFrontWheel", go);
        head->leftFontWheelTrans = left;
        head->rightFronWheelTrans = right;
        go->SetActive(true);
        // One step passes before a test gets the tractor. The stick must be free at this point, or
        // that step would already drive and turn it.
        Steps(1);
        return head;
    }
    static engine::Rigidbody& Body(TruckHead* head) { return *head->rb.Get(); }
    // Speed along +z, the heading the tractor starts with (it has turned a little by the end of the step).
    static float Forward(TruckHead* head) { return Body(head).velocity().z; }
};

TEST_F(TruckHeadTest, SpeedFollowsTheStickAheadAndTurningTheAngleStillToTurn) {
    struct Case {
        const char* what;
        float degrees;  // clockwise from the heading
        float length;
        float forward;  // wanted speed along the heading
        float turn;     // wanted turning rate about world up, radians per second
    };
    // The speed is stick length x Speed x cosine of the angle, so it goes negative past 90
    // degrees: at 170 it is 9 x -0.985 = -8.86. The turn grows with the angle and is full from 40
    // degrees on, then scales with the stick: 20 degrees at half a stick gives 1/2 x 1/2, a
    // quarter of the full rate.
    const Case cases[] = {
        {"straight ahead", 0, 1, Speed, 0},
        {"20 degrees right turns at half rate", 20, 1, Speed * std::cos(20 * Pi / 180), FullRate / 2},
        {"20 degrees left turns at half rate", -20, 1, Speed * std::cos(20 * Pi / 180), -FullRate / 2},
        {"40 degrees turns at the full rate", 40, 1, Speed * std::cos(40 * Pi / 180), FullRate},
        {"60 degrees turns at the full rate", 60, 1, Speed * std::cos(60 * Pi / 180), FullRate},
        {"a half stick at 20 degrees goes and turns half as fast", 20, 0.5f,
         Speed / 2 * std::cos(20 * Pi / 180), FullRate / 4},
        {"a stick at right angles turns on the spot", 90, 0.5f, 0, FullRate / 2},
        {"against the heading it backs up at full speed turning at the full rate", 170, 1,
         Speed * std::cos(170 * Pi / 180), FullRate},
        {"against the heading, left", -170, 1, Speed * std::cos(170 * Pi / 180), -FullRate},
        {"dead behind backs up at full speed and still turns round", 180, 1, -Speed, FullRate},
    };
    for (const Case& c : cases) {
        TruckHead* head = Tractor();
        Hold(StickAt(c.degrees, c.length));
        // A single step, because at the full rate the tractor turns about 2.2 degrees in 0.02 s,
        // and a second step would start from another angle than the case names.
        Steps(1);
        EXPECT_NEAR(Forward(head), c.forward, 1e-3f) << c.what;
        // Even with the stick off to the side the tractor moves along its heading, without sliding
        // sideways.
        EXPECT_NEAR(Body(head).velocity().x, 0, 1e-4f) << c.what;
        EXPECT_NEAR(Body(head).angularVelocity().y, c.turn, 1e-3f) << c.what;
        // Only the size of the angle is compared; the side is covered by the sign of the turning
        // rate above.
        EXPECT_NEAR(std::abs(head->offsetAngle), std::abs(c.degrees), 1e-2f) << c.what;
        // Released before the next case, whose new tractor runs a step of its own while being set
        // up.
        LetGo();
        runtime->DestroyImmediate(&head->gameObject());
    }
}

TEST_F(TruckHeadTest, FrontWheelsTurnWithTheSteeringUpToTheLargestAngle) {
    TruckHead* head = Tractor();
    Hold(StickAt(90));
    Steps(1);
    // Full rate (1.885 rad/s) x 40 x 0.5 = 37.7 degrees, within the 40-degree limit.
    const float yaw = engine::math::EulerAngles(head->leftFontWheelTrans->transform().LocalRotation()).y;
    EXPECT_NEAR(yaw, FullRate * 20, 1e-2f);
    EXPECT_EQ(head->rightFronWheelTrans->transform().LocalRotation(),
              head->leftFontWheelTrans->transform().LocalRotation());
    // The full rate is now 4 x pi / 2 = 6.28 rad/s, which would put the wheels at about 126
    // degrees, so the limit of 40 decides. The tractor has turned only some 2 degrees so far,
    // which leaves it well inside the full-rate range.
    head->steeringSpeed = 4;
    Steps(1);
    EXPECT_NEAR(engine::math::EulerAngles(head->leftFontWheelTrans->transform().LocalRotation()).y, 40,
                1e-2f);
}

TEST_F(TruckHeadTest, ATurnComesRoundInAboutTwoSeconds) {
    TruckHead* head = Tractor();
    Hold(StickAt(180));
    // 110 steps are 2.2 s. The first 140 degrees go at 108 degrees per second, about 1.3 s; from
    // 40 degrees on the rate shrinks with what is left, so the rest closes ever more slowly and 3
    // to 4 degrees remain at the end. Hence the tolerance of 5.
    Steps(110);
    const float heading = engine::math::EulerAngles(head->transform().Rotation()).y;
    EXPECT_NEAR(heading, 180, 5);
}

TEST_F(TruckHeadTest, WorkBoostDrivesHalfAgainAsFast) {
    TruckHead* head = Tractor();
    game::BuffManager* buffs = game::BuffManager::Instance();
    Hold(StickAt(0));
    buffs->SetWorkBoost();
    Steps(1);
    EXPECT_NEAR(Forward(head), Speed * 1.5f, 1e-3f);
    buffs->WorkingBoostEnd();
    Steps(1);
    EXPECT_NEAR(Forward(head), Speed, 1e-3f);
}

TEST_F(TruckHeadTest, MovementLockAndLeavingControlHoldTheTruck) {
    TruckHead* head = Tractor();
    Hold(StickAt(30));
    game::GameData::Instance().CantMove();
    Steps(10);
    // The lock holds the truck, not the stick: the joystick still reports a drag while the
    // position stays put.
    EXPECT_TRUE(joystick->IsDrag());
    EXPECT_NEAR(glm::length(head->transform().Position()), 0, 1e-4f);
    game::GameData::Instance().Moveable();
    Steps(10);
    EXPECT_GT(glm::length(head->transform().Position()), 1.0f);

    head->StopControl();
    EXPECT_FALSE(head->isControl);
    EXPECT_FALSE(head->gameObject().ActiveSelf());

    engine::GameObject* spot = runtime->CreateObject("Spot");
    spot->transform().SetPositionAndRotation({5, 0, -7}, engine::math::Euler({0, 90, 0}));
    head->StartControl(spot);
    EXPECT_TRUE(head->isControl);
    EXPECT_TRUE(head->gameObject().ActiveSelf());
    EXPECT_NEAR(glm::length(head->transform().Position() - Vec3(5, 0, -7)), 0, 1e-4f);
    // The spot faces +x, so this stick is straight ahead and 25 steps cover 9 x 0.5 = 4.5 m. Had
    // StartControl taken only the position, the tractor would have to turn first and fall short.
    Hold(StickAt(90));
    Steps(25);
    EXPECT_NEAR(head->transform().Position().x, 5 + Speed * 0.5f, 0.05f);
}

// The rig of level 1 from its prefab: letting go stops tractor and trailer where they are, on the ground.
TEST_F(TruckHeadTest, LettingGoStopsTractorAndTrailerDeadOnTheGround) {
    engine::GameObject* truck = Spawn("Truck1");
    ASSERT_NE(truck, nullptr);
    TruckHead* head = HeadOf(truck);
    game::TruckTrailer* trailer = TrailerOf(truck);
    EXPECT_TRUE(head->isControl);
    EXPECT_EQ(head->gameObject().Tag(), "Truck");
    EXPECT_EQ(head->gameObject().Layer(), TruckLayer);
    EXPECT_NE(head->GetComponent<game::TruckHeadGo>(), nullptr);

    Hold(StickAt(50));
    Steps(60);
    // Lifted by hand so that the height check below means something: falling for one step would
    // bring it down only millimetres, so an exact 0 shows the height being set when the stick is
    // let go.
    head->rb->SetPosition(head->transform().Position() + Vec3(0, 0.6f, 0));
    EXPECT_GT(glm::length(trailer->rb->velocity()), 1.0f);
    LetGo();
    Steps(1);
    EXPECT_EQ(head->transform().Position().y, 0);
    // What is left is the hinge taking up the last millimetre it was stretched by while pulling.
    EXPECT_NEAR(glm::length(head->rb->velocity()), 0, 0.02f);
    EXPECT_NEAR(glm::length(head->rb->angularVelocity()), 0, 0.02f);
    EXPECT_NEAR(glm::length(trailer->rb->velocity()), 0, 0.02f);
    EXPECT_NEAR(glm::length(trailer->rb->angularVelocity()), 0, 0.02f);
    const Vec3 headAt = head->transform().Position();
    const Vec3 trailerAt = trailer->transform().Position();
    // One second more: a creep of even 0.02 m/s, which the checks above let pass, would add up to
    // 2 cm, ten times what is allowed here.
    Steps(50);
    EXPECT_NEAR(glm::length(head->transform().Position() - headAt), 0, 2e-3f);
    EXPECT_NEAR(glm::length(trailer->transform().Position() - trailerAt), 0, 2e-3f);
}

TEST_F(TruckHeadTest, ShovesLooseBoxesAsideWithoutClimbingOrTipping) {
    engine::GameObject* truck = Spawn("Truck1");
    ASSERT_NE(truck, nullptr);
    TruckHead* head = HeadOf(truck);
    for (int i = 0; i < 6; ++i) {
        engine::GameObject* box = runtime->CreateObject("Box" + std::to_string(i));
        box->SetLayer(11);
        // Boxes of 0.6 m resting on the ground in the truck's path, at x -0.4, 0 and 0.4 in turn
        // and z 6 to 11.
        box->transform().SetPosition(
            {0.4f * static_cast<float>(i % 3) - 0.4f, 0.3f, 6.0f + static_cast<float>(i)});
        box->AddComponent<engine::Rigidbody>()->mass = 20;
        box->AddComponent<engine::BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
    }
    Hold(StickAt(0));
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        const Vec3 euler = engine::math::EulerAngles(head->transform().Rotation());
        ASSERT_EQ(head->transform().Position().y, 0) << "step " << i;
        // Euler angles may come back just below 360 for a tiny negative tilt, so the distance to
        // the nearer of 0 and 360 is taken. Checking after every step catches a brief hop or lean
        // that an end check would miss.
        ASSERT_NEAR(std::min(euler.x, 360 - euler.x), 0, 1e-3f) << "step " << i;
        ASSERT_NEAR(std::min(euler.z, 360 - euler.z), 0, 1e-3f) << "step " << i;
    }
    // Well past the last box's starting place, so the truck was not stalled by the pile.
    EXPECT_GT(head->transform().Position().z, 20.0f);
}

}  // namespace
