/*
 * Drives a walking player body through PlayerMotion and checks its speed, turning, ground
 * detection and animation parameters. Some tests hold the joystick and run frames, so input
 * travels from the joystick through PlayerUserControl to PlayerMotion and on to the rigid body.
 * Others call Move directly and read the result before a frame runs, which leaves the physics step
 * out of the numbers. The fixture names the ground layer and makes the joystick before the player
 * wakes, because the player's components look both up. Layer names and stored animator controllers
 * are shared state, so they are reset after use.
 */
#include "game/vehicles/PlayerMotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/PlayerAnimatorControl.h"
#include "game/vehicles/PlayerUserControl.h"
#include "tests/game/vehicles/VehiclesFixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::PlayerMotion;
using game::PlayerUserControl;

constexpr int GroundLayer = 8;

// The walking body as the game scene has it: "Player" with a rigid body on a capsule, standing on a ground
// box of the "Ground" layer, steered by the joystick.
class PlayerMotionTest : public vehiclestest::VehiclesFixture {
  protected:
    // The ground box is 1 high and centred at y = -0.5, so its top lies at y = 0, where the player
    // stands. The layer is named first because PlayerMotion builds its ground mask from the name
    // when it wakes.
    void SetUp() override {
        VehiclesFixture::SetUp();
        engine::Layers::SetName(GroundLayer, "Ground");
        engine::PhysicsSystem::ForCurrentRuntime();
        joystick = MakeJoystick();

        engine::GameObject* ground = runtime->CreateObject("Ground");
        ground->SetLayer(GroundLayer);
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {100, 1, 100};

        engine::GameObject* player = runtime->CreateObject("Player");
        // Kept inactive while it is assembled, so that no component wakes before its siblings and
        // its settings are in place.
        player->SetActive(false);
        body = player->AddComponent<engine::Rigidbody>();
        body->freezeRotationX = true;
        body->freezeRotationZ = true;
        auto* capsule = player->AddComponent<engine::CapsuleCollider>();
        capsule->center = {0, 1, 0};
        capsule->radius = 0.4f;
        motion = player->AddComponent<PlayerMotion>();
        motion->m_GroundCheckDistance = 0.3f;
        control = player->AddComponent<PlayerUserControl>();
        player->SetActive(true);
        Frames(1);
    }
    // The layer names are static and would otherwise carry over into the next test.
    void TearDown() override {
        engine::Layers::ResetNames();
        VehiclesFixture::TearDown();
    }
    // Holds the joystick at full tilt towards a canvas direction.
    void Hold(Vec2 dir) {
        // A press at the centre followed by a 500 unit drag, far enough for the joystick to report
        // its full value of 1. No release is sent, so the tilt lasts for the following frames.
        engine::PointerEvent e;
        e.position = Px({0, 0});
        joystick->OnPointerDown(e);
        e.position = Px(dir * 500.0f);
        joystick->OnDrag(e);
    }
    Vec3 Position() const { return body->gameObject().transform().Position(); }

    game::JoystickControl* joystick = nullptr;
    engine::Rigidbody* body = nullptr;
    PlayerMotion* motion = nullptr;
    PlayerUserControl* control = nullptr;
};

TEST_F(PlayerMotionTest, TakesItsBodyAndFindsTheJoystick) {
    EXPECT_EQ(motion->m_Rigidbody.Get(), body);
    EXPECT_NE(motion->m_Capsule.Get(), nullptr);
    EXPECT_EQ(motion->joystickControl.Get(), joystick);
    EXPECT_EQ(control->joystickControl.Get(), joystick);
    EXPECT_EQ(control->playerMotion.Get(), motion);
    // Layer 8 gives the mask 1 << 8 = 256, a single bit.
    EXPECT_EQ(motion->mGroundLayerMask, 1u << GroundLayer);
}

TEST_F(PlayerMotionTest, WalksForwardAtBaseSpeedWhileDragged) {
    Hold({0, 1});
    Frames(60);
    EXPECT_TRUE(control->isTouching);
    // 60 frames are one second, so 3 units a second end at z = 3. The tolerance of 0.15 is three
    // frames of travel at 0.05 each.
    EXPECT_NEAR(Position().z, 3.0f, 0.15f);
    EXPECT_NEAR(Position().x, 0, 1e-3f);
    EXPECT_TRUE(motion->m_IsGrounded);
    EXPECT_NEAR(motion->m_ForwardAmount, 1, 1e-4f);
}

TEST_F(PlayerMotionTest, MovementLockHoldsTheBodyWhileTheJoystickStillShowsTheDrag) {
    Hold({0, 1});
    game::GameData::Instance().CantMove();
    // A body already in motion must be stopped by the lock, not merely left without new input.
    body->SetVelocity({2, 0, 2});
    Frames(30);
    EXPECT_NEAR(glm::length(Position() - Vec3(0, Position().y, 0)), 0, 1e-3f);
    EXPECT_NEAR(glm::length(body->velocity()), 0, 1e-4f);
    EXPECT_FALSE(control->isTouching);
    EXPECT_TRUE(joystick->IsDrag());
    EXPECT_FLOAT_EQ(joystick->mValue, 1);

    // The drag was never released, so walking resumes without a new press: half a second at 3
    // units a second gives about 1.5, above the limit of 1.
    game::GameData::Instance().Moveable();
    Frames(30);
    EXPECT_TRUE(control->isTouching);
    EXPECT_GT(Position().z, 1.0f);
}

TEST_F(PlayerMotionTest, IdleJoystickStopsTheBodyEveryStep) {
    body->SetVelocity({5, 0, 0});
    Frames(1);
    EXPECT_NEAR(glm::length(body->velocity()), 0, 1e-4f);
    // Taken after the first frame, so any distance covered before the body was stopped does not
    // count as drift.
    const Vec3 before = Position();
    Frames(20);
    EXPECT_NEAR(glm::length(Position() - before), 0, 1e-3f);
}

TEST_F(PlayerMotionTest, TouchThatDoesNotMoveStandsStill) {
    engine::PointerEvent e;
    e.position = Px({0, 0});
    // Pressed but never dragged: the touch flag is set while the input stays zero.
    joystick->OnPointerDown(e);
    Frames(30);
    EXPECT_TRUE(control->isTouching) << "the player counts as moving";
    EXPECT_NEAR(glm::length(Position() - Vec3(0, Position().y, 0)), 0, 1e-3f);
}

struct TurnCase {
    const char* name;
    float angle;  // radians from the body's forward, to the right
    float turnSpeed;
    float want;  // angular velocity about y, radians per second
};

class TurnRate : public PlayerMotionTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnRate, TurnsTowardsTheInput) {
    const TurnCase& c = GetParam();
    motion->m_MovingTurnSpeed = c.turnSpeed;
    // The body faces +z, so sine goes to x and cosine to z; a positive angle lies to its right.
    // Move sets the angular velocity at once, so no frame is needed.
    motion->Move(Vec3(std::sin(c.angle), 0, std::cos(c.angle)));
    EXPECT_NEAR(motion->m_TurnAmount, c.angle, 1e-5f);
    EXPECT_NEAR(body->angularVelocity().y, c.want, 1e-4f);
}

// The expected rate is angle times turn speed, cut to a tenth below 0.05 radians, then limited to
// angle / 0.02 and to 7. With speed 360, an angle of 0.04 gives 0.1 * 0.04 * 360 = 1.44, under
// both limits. An angle of 0.06 would give 21.6 but is held to 0.06 / 0.02 = 3, and 1.0 would give
// 360 but is held to 7.
INSTANTIATE_TEST_SUITE_P(Cases, TurnRate,
                         ::testing::Values(
                             // Below 0.05 radians the body turns at a tenth of the rate.
                             TurnCase{"NearlyAlignedSettlesSoftly", 0.04f, 10, 0.1f * 0.04f * 10},
                             TurnCase{"JustBelowTheRule", 0.049f, 10, 0.1f * 0.049f * 10},
                             TurnCase{"JustAboveTheRule", 0.051f, 10, 0.051f * 10},
                             TurnCase{"FullRateAboveTheRule", 0.06f, 10, 0.06f * 10},
                             TurnCase{"LeftTurnsAreNegative", -0.04f, 10, -0.1f * 0.04f * 10},
                             TurnCase{"DefaultSpeedSoftSettle", 0.04f, 360, 1.44f},
                             // Never past the wanted heading within one 0.02 s step...
                             TurnCase{"NoSwingPastTheHeading", 0.06f, 360, 0.06f / 0.02f},
                             // ... and never faster than a rigid body turns.
                             TurnCase{"LimitedTurnRate", 1.0f, 360, 7.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PlayerMotionTest, InputBehindIsABackStepWhileTurning) {
    motion->Move(Vec3(0, 0, -1));
    EXPECT_NEAR(motion->m_ForwardAmount, -1, 1e-5f);
    // Straight behind is half a turn either way, so only the size of the angle is checked, not its
    // sign.
    EXPECT_NEAR(std::abs(motion->m_TurnAmount), 3.14159265f, 1e-4f);
    EXPECT_LT(body->velocity().z, -2.9f);
}

TEST_F(PlayerMotionTest, TurnsToTheJoystickAndSettles) {
    Hold({1, 0});
    // Two seconds are ample for a quarter turn; the small remaining angular velocity shows that
    // the body does not keep swinging about the heading.
    Frames(120);
    const float yaw = body->gameObject().transform().EulerAngles().y;
    EXPECT_NEAR(yaw, 90, 1.0f);
    EXPECT_LT(std::abs(body->angularVelocity().y), 0.5f);
}

TEST_F(PlayerMotionTest, KeepsTheBodyUpright) {
    // Pitch 10 and roll -5 must go while yaw 30 stays, even with zero input.
    body->SetRotation(engine::math::Euler({10, 30, -5}));
    motion->Move(Vec3(0, 0, 0));
    const Vec3 e = body->gameObject().transform().EulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.z, 0, 1e-3f);
    EXPECT_NEAR(e.y, 30, 1e-3f);
}

TEST_F(PlayerMotionTest, GroundCheckSeesOnlyTheGroundLayerBelow) {
    motion->Move(Vec3(0, 0, 0));
    EXPECT_TRUE(motion->m_IsGrounded);
    EXPECT_NEAR(motion->m_GroundNormal.y, 1, 1e-4f);

    body->SetPosition({0, 5, 0});
    motion->Move(Vec3(0, 0, 0));
    EXPECT_FALSE(motion->m_IsGrounded);
    // In the air the normal falls back to straight up instead of keeping the last one found.
    EXPECT_EQ(motion->m_GroundNormal, Vec3(0, 1, 0));

    // A floor on another layer does not count.
    engine::GameObject* floor = runtime->CreateObject("Floor");
    // Centred at 4.5 and 1 high, the floor has its top at y = 5, right at the body's position, so
    // only its layer keeps it from counting.
    floor->transform().SetPosition({0, 4.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->size = {4, 1, 4};
    motion->Move(Vec3(0, 0, 0));
    EXPECT_FALSE(motion->m_IsGrounded);
    floor->SetLayer(GroundLayer);
    // Tilting about the centre puts the surface under the body at 4.5 + 0.5 / cos 10, about 5.008,
    // still within the check's reach. The normal's y becomes cos 10, about 0.985.
    floor->transform().SetEulerAngles({0, 0, 10});
    motion->Move(Vec3(0, 0, 0));
    EXPECT_TRUE(motion->m_IsGrounded);
    EXPECT_NEAR(motion->m_GroundNormal.y, std::cos(10 * engine::math::Deg2Rad), 1e-3f);
}

TEST_F(PlayerMotionTest, WithoutAGroundLayerNameTheBodyIsNeverGrounded) {
    // The names must be gone before the component is added, since the mask is read right after
    // that. The fixture's own player already has its mask.
    engine::Layers::ResetNames();
    engine::GameObject* go = runtime->CreateObject("Walker");
    auto* m = go->AddComponent<PlayerMotion>();
    EXPECT_EQ(m->mGroundLayerMask, 0u);
    m->Move(Vec3(0, 0, 1));  // no body either: it just computes
    EXPECT_FALSE(m->m_IsGrounded);
    EXPECT_NEAR(m->m_ForwardAmount, 1, 1e-5f);
    EXPECT_TRUE(engine::Log::Contains("no \"Ground\" layer"));
}

TEST_F(PlayerMotionTest, BadInputIsNoInput) {
    // Without this rule a NaN would spread through the amounts into the body's velocity.
    motion->Move(Vec3(NAN, 0, INFINITY));
    EXPECT_EQ(motion->m_ForwardAmount, 0);
    EXPECT_EQ(motion->m_TurnAmount, 0);
    EXPECT_NEAR(glm::length(body->velocity()), 0, 1e-5f);
}

TEST_F(PlayerMotionTest, ShownModelTakesTheAnimationParameters) {
    engine::AnimatorController::Store("Test/Walker", engine::AnimatorController::Parse(R"({
            "parameters": [{"name": "Forward", "kind": "float"}, {"name": "MoveSpeed", "kind": "float"},
                           {"name": "OnGround", "kind": "bool"}],
            "defaultState": "Walk", "states": [{"name": "Walk", "length": 1, "loop": true}]})",
                                                                                       "Walker"));
    engine::GameObject* model = runtime->CreateObject("Model", &body->gameObject());
    // Inactive until the controller name is set, so the Animator does not wake without it.
    model->SetActive(false);
    auto* animator = model->AddComponent<engine::Animator>();
    animator->controller = "Test/Walker";
    auto* look = model->AddComponent<game::PlayerAnimatorControl>();
    model->SetActive(true);
    EXPECT_EQ(look->playerMotion.Get(), motion) << "found through the object named Player";
    EXPECT_EQ(look->animator.Get(), animator);

    // Show hands this model's animator to the motion, which from then on writes its parameters
    // there.
    look->Show();
    EXPECT_EQ(motion->m_Animator.Get(), animator);
    motion->BaseMoveSpeed = 5;
    motion->m_AnimSpeedMultiplier = 1.5f;
    struct Case {
        Vec3 input;
        float forward, moveSpeed, speed;
    };
    // MoveSpeed is the base speed times the input, but at least 3: 5 * 1 = 5, while 5 * 0.4 = 2
    // and 5 * 0 = 0 are both raised to 3.
    for (const Case& c :
         {Case{{0, 0, 1}, 1, 5, 1.5f}, Case{{0, 0, 0.4f}, 0.4f, 3, 1.5f}, Case{{0, 0, 0}, 0, 3, 1}}) {
        motion->Move(c.input);
        EXPECT_NEAR(animator->GetFloat("Forward"), c.forward, 1e-5f);
        EXPECT_NEAR(animator->GetFloat("MoveSpeed"), c.moveSpeed, 1e-5f) << "at least 3";
        EXPECT_TRUE(animator->GetBool("OnGround"));
        EXPECT_FLOAT_EQ(animator->speed, c.speed) << "the multiplier only while grounded and moving";
    }
    // Full input in the air: the playback speed returns to 1, so moving alone does not bring in
    // the 1.5 multiplier.
    body->SetPosition({0, 5, 0});
    motion->Move(Vec3(0, 0, 1));
    EXPECT_FALSE(animator->GetBool("OnGround"));
    EXPECT_FLOAT_EQ(animator->speed, 1);

    look->Hide();
    EXPECT_FALSE(model->ActiveSelf());
    look->playerMotion = nullptr;
    look->Show();
    EXPECT_TRUE(model->ActiveSelf());
    EXPECT_EQ(look->playerMotion.Get(), motion) << "the lost reference is found again";
    // The controller was stored under a name in a shared cache, which outlives this test.
    engine::AnimatorController::ClearCache();
}

}  // namespace
