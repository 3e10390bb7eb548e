/*
 * Tests VirtualCamera without a brain: how FindLive picks one camera among several, and how a
 * camera places and turns itself each frame from its follow and look-at targets. The live-camera
 * rule runs as short scripts of Steps over three cameras, and the follow offsets as a table of
 * expected positions. The motion tests set a target, step frames and read the camera's transform.
 * A new follow target is reached in one jump, so the damping test needs a settling frame before it
 * moves the target.
 */
#include "engine/camera/VirtualCamera.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using engine::VirtualCamera;

class VirtualCameraTest : public testsupport::RuntimeFixture {
  protected:
    // SetPriority runs for every new camera, and setting a priority counts as recent even when the
    // value is unchanged. Among equals, the camera made last therefore starts out as the live one.
    VirtualCamera* MakeCamera(const std::string& name, int priority = 10) {
        GameObject* go = runtime->CreateObject(name);
        auto* cam = go->AddComponent<VirtualCamera>();
        cam->SetPriority(priority);
        return cam;
    }
};

// The tolerance applies to each axis separately, not to the distance between the points.
void ExpectNear(const Vec3& got, const Vec3& want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// One step of a live-camera scenario on cameras 0, 1, 2.
struct Step {
    // Set goes through SetPriority, while WriteField assigns the public field directly, as data
    // can. Only these two use value.
    enum Op { Set, WriteField, Disable, Enable, Destroy } op;
    int camera;
    int value = 0;
};

struct LiveCase {
    const char* name;
    std::vector<Step> steps;
    int live;  // -1: none
};

class LiveCameraRule : public VirtualCameraTest, public ::testing::WithParamInterface<LiveCase> {};

TEST_P(LiveCameraRule, PicksHighestPriorityThenMostRecentlySet) {
    const LiveCase& c = GetParam();
    // All three start equal at 0, so C, set last, would be live if no step followed.
    std::vector<VirtualCamera*> cams = {MakeCamera("A", 0), MakeCamera("B", 0), MakeCamera("C", 0)};
    for (const Step& s : c.steps) {
        VirtualCamera* cam = cams[static_cast<size_t>(s.camera)];
        switch (s.op) {
            case Step::Set:
                cam->SetPriority(s.value);
                break;
            case Step::WriteField:
                cam->priority = s.value;
                VirtualCamera::FindLive();  // the change is seen at the next look, as the brain does each
                                            // frame
                break;
            case Step::Disable:
                cam->SetEnabled(false);
                break;
            case Step::Enable:
                cam->SetEnabled(true);
                break;
            case Step::Destroy:
                // Destroyed at once, because no frame runs in this test to carry out a delayed
                // removal before FindLive is asked.
                runtime->DestroyImmediate(&cam->gameObject());
                break;
        }
    }
    VirtualCamera* live = VirtualCamera::FindLive();
    if (c.live < 0) {
        EXPECT_EQ(live, nullptr);
    } else {
        ASSERT_NE(live, nullptr);
        // Turns the expected index into a name: 1 gives 'A' + 1, which is "B". Going by name also
        // avoids touching a pointer in cams whose camera was destroyed.
        EXPECT_EQ(live->Name(), std::string(1, char('A' + c.live)));
    }
}

// Priority decides first and the time of setting only breaks ties. In RaisedLastBeatsOneLeftHigh,
// C stays at 100 and A is raised to 100 afterwards, so A wins the tie. In
// LowerValueSetLaterDoesNotWin, 99 loses to 100 although it was set later. In
// EnablingCountsAsMostRecent, B returns with the same 100 as A and wins because enabling it came
// last.
INSTANTIATE_TEST_SUITE_P(
    Cases, LiveCameraRule,
    ::testing::Values(
        LiveCase{
            "HighestWinsWhateverTheOrder", {{Step::Set, 1, 20}, {Step::Set, 2, 10}, {Step::Set, 0, 5}}, 1},
        LiveCase{"EqualPrioritiesLastRaisedWins", {{Step::Set, 0, 100}, {Step::Set, 1, 100}}, 1},
        LiveCase{"SettingTheSameValueAgainCounts",
                 {{Step::Set, 0, 100}, {Step::Set, 1, 100}, {Step::Set, 0, 100}},
                 0},
        // The game's view changes: a focus shot leaves its camera at 100 and returns by raising the player's.
        LiveCase{"RaisedLastBeatsOneLeftHigh",
                 {{Step::Set, 2, 100}, {Step::Set, 0, -100}, {Step::Set, 1, -100}, {Step::Set, 0, 100}},
                 0},
        LiveCase{"LoweringTheLiveOneHandsBack",
                 {{Step::Set, 0, 100}, {Step::Set, 1, 100}, {Step::Set, 1, -100}},
                 0},
        LiveCase{"LowerValueSetLaterDoesNotWin", {{Step::Set, 0, 100}, {Step::Set, 1, 99}}, 0},
        LiveCase{"FieldWriteCountsAsSet", {{Step::Set, 0, 100}, {Step::WriteField, 1, 100}}, 1},
        LiveCase{
            "DisabledCameraIsNeverLive", {{Step::Set, 0, 100}, {Step::Set, 1, 200}, {Step::Disable, 1}}, 0},
        LiveCase{"EnablingCountsAsMostRecent",
                 {{Step::Set, 1, 100}, {Step::Disable, 1}, {Step::Set, 0, 100}, {Step::Enable, 1}},
                 1},
        LiveCase{
            "DestroyedCameraDropsOut", {{Step::Set, 0, 100}, {Step::Set, 1, 100}, {Step::Destroy, 1}}, 0},
        LiveCase{"NoneEnabled", {{Step::Disable, 0}, {Step::Disable, 1}, {Step::Disable, 2}}, -1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(VirtualCameraTest, InactiveObjectIsNotLive) {
    VirtualCamera* a = MakeCamera("A", 1);
    VirtualCamera* b = MakeCamera("B", 5);
    // Switches off the whole object and not the component, which the scripted cases above cover
    // with SetEnabled.
    b->gameObject().SetActive(false);
    EXPECT_EQ(VirtualCamera::FindLive(), a);
    b->gameObject().SetActive(true);
    // The camera kept its priority of 5 while inactive, so it takes over again without being set
    // anew.
    EXPECT_EQ(VirtualCamera::FindLive(), b);
    EXPECT_TRUE(b->IsLive());
    EXPECT_FALSE(a->IsLive());
}

struct FollowCase {
    const char* name;
    engine::FollowSpace space;
    Vec3 targetEuler;
    Vec3 offset;
    Vec3 want;  // target at (1, 0, 2)
};

class FollowOffset : public VirtualCameraTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(FollowOffset, PlacesCameraAtTheOffsetFromItsTarget) {
    const FollowCase& c = GetParam();
    GameObject* target = runtime->CreateObject("Truck");
    target->transform().SetPosition({1, 0, 2});
    target->transform().SetEulerAngles(c.targetEuler);
    VirtualCamera* cam = MakeCamera("Cam");
    cam->followSpace = c.space;
    cam->followOffset = c.offset;
    cam->SetFollow(target);
    Frames(1);
    // One frame is enough to arrive exactly, because a newly set target is not damped.
    ExpectNear(cam->transform().Position(), c.want);
    // The state the camera reports has to match its transform, or a reader of one would disagree
    // with a reader of the other.
    ExpectNear(cam->State().position, c.want);
}

// World space just adds the offset: (1, 0, 2) + (0, 5, -10) = (1, 5, -8). In target space a turn
// of 90 degrees about y first makes the offset (-10, 5, 0), which gives (-9, 5, 2).
INSTANTIATE_TEST_SUITE_P(
    Cases, FollowOffset,
    ::testing::Values(
        FollowCase{"WorldIgnoresTargetTurn", engine::FollowSpace::World, {0, 90, 0}, {0, 5, -10}, {1, 5, -8}},
        FollowCase{"TargetSpaceUnturned", engine::FollowSpace::Target, {0, 0, 0}, {0, 5, -10}, {1, 5, -8}},
        // Turned a quarter right, the target's back (-z) points along world -x.
        FollowCase{
            "TargetSpaceTurnsWithTarget", engine::FollowSpace::Target, {0, 90, 0}, {0, 5, -10}, {-9, 5, 2}},
        FollowCase{"ZeroOffsetSitsOnTarget", engine::FollowSpace::World, {0, 0, 0}, {0, 0, 0}, {1, 0, 2}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(VirtualCameraTest, DampingLagsPerAxisAndClosesMostOfTheGapInItsTime) {
    GameObject* target = runtime->CreateObject("Truck");
    VirtualCamera* cam = MakeCamera("Cam");
    cam->followOffset = {0, 0, 0};
    // Zero on x and one second on y and z, so a single move shows rigid and damped axes side by
    // side.
    cam->damping = {0, 1, 1};
    cam->SetFollow(target);
    // Uses up the jump to a new target. Without this frame the move below would be reached at once
    // and no damping would show.
    Frames(1);
    ExpectNear(cam->transform().Position(), {0, 0, 0});

    target->transform().SetPosition({10, 10, 10});
    Frames(1);
    const Vec3 p = cam->transform().Position();
    EXPECT_NEAR(p.x, 10, 1e-4f) << "no damping on x: rigid";
    EXPECT_GT(p.y, 0.1f);
    EXPECT_LT(p.y, 2.0f) << "one frame of a one-second damping moves only a little";
    // Both axes have the same gap and the same damping, so they have to move in step.
    EXPECT_FLOAT_EQ(p.y, p.z);

    // With the frame above this makes 60 frames of 1/60 s.
    Frames(59);  // one second since the jump
    const Vec3 q = cam->transform().Position();
    // DampingClosure is the share of a gap closed once the damping time has passed, here one
    // second of a 10 unit gap.
    EXPECT_NEAR(q.y, 10 * VirtualCamera::DampingClosure, 0.02f);
    // The approach slows as the gap shrinks, so the target is not yet reached after the damping
    // time.
    EXPECT_LT(q.y, 10.0f);
}

TEST_F(VirtualCameraTest, NewFollowTargetIsAJumpNotAGlide) {
    GameObject* a = runtime->CreateObject("A");
    GameObject* b = runtime->CreateObject("B");
    b->transform().SetPosition({50, 0, 0});
    VirtualCamera* cam = MakeCamera("Cam");
    cam->followOffset = {0, 0, 0};
    // Damping this long makes a glide easy to tell from a jump: after one frame a glide would
    // still be close to the old target.
    cam->damping = {5, 5, 5};
    cam->SetFollow(a);
    Frames(2);
    cam->SetFollow(b);
    Frames(1);
    ExpectNear(cam->transform().Position(), {50, 0, 0});
    // The same through the field, as scene data or the console would set it.
    cam->follow = a;
    // Assigning the field does not go through SetFollow, so the camera has to notice the changed
    // target by itself during its update.
    Frames(1);
    ExpectNear(cam->transform().Position(), {0, 0, 0});
}

TEST_F(VirtualCameraTest, LooksAtItsTarget) {
    GameObject* target = runtime->CreateObject("Point");
    target->transform().SetPosition({10, 0, 0});
    VirtualCamera* cam = MakeCamera("Cam");
    // Turns off the easing of the rotation, so one frame has to bring the camera fully round.
    cam->lookAtDamping = 0;
    cam->SetLookAt(target);
    Frames(1);
    ExpectNear(cam->transform().Forward(), {1, 0, 0});
    target->transform().SetPosition({0, 0, -10});
    Frames(1);
    // The camera has no follow target and stays at the origin, so the direction to the target is
    // simply the target's position normalised.
    ExpectNear(cam->transform().Forward(), {0, 0, -1});
}

TEST_F(VirtualCameraTest, WithoutLookAtKeepsItsOwnRotation) {
    GameObject* target = runtime->CreateObject("Truck");
    VirtualCamera* cam = MakeCamera("Cam");
    cam->transform().SetEulerAngles({45, 0, 0});
    cam->SetFollow(target);
    Frames(1);
    // Following moves the camera but leaves its angle alone, so an authored tilt survives.
    EXPECT_NEAR(cam->transform().EulerAngles().x, 45, 1e-3f);
}

TEST_F(VirtualCameraTest, LostTargetLeavesCameraWhereItWas) {
    GameObject* target = runtime->CreateObject("Truck");
    target->transform().SetPosition({3, 0, 0});
    VirtualCamera* cam = MakeCamera("Cam");
    cam->followOffset = {0, 1, 0};
    cam->damping = {0, 0, 0};
    cam->SetFollow(target);
    cam->SetLookAt(target);
    Frames(1);
    // Taken while the target still exists, at (3, 1, 0), so a fall back to the origin or to the
    // bare offset would show.
    const Vec3 before = cam->transform().Position();
    runtime->Destroy(target);
    // Several frames, so that a drift after the loss would show as well as a jump in the first
    // frame.
    Frames(3);
    ExpectNear(cam->transform().Position(), before);
    // The lost target has to read as null and not as a pointer to a destroyed object.
    EXPECT_EQ(cam->Follow(), nullptr);
}

TEST_F(VirtualCameraTest, BadNumbersNeverMakeABadPose) {
    GameObject* target = runtime->CreateObject("Truck");
    VirtualCamera* cam = MakeCamera("Cam");
    cam->followOffset = {NAN, 1, 0};
    // One kind of bad value per axis: not a number, negative and infinite.
    cam->damping = {NAN, -1, INFINITY};
    cam->SetFollow(target);
    cam->SetLookAt(target);  // looking at a point the camera stands on has no direction
    Frames(3);
    // Moving the target after the bad frames checks that no NaN was kept from them, since it would
    // spread into every later pose computed from it.
    target->transform().SetPosition({1, 2, 3});
    Frames(3);
    const Vec3 p = cam->transform().Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    const auto q = cam->transform().Rotation();
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.w));
}

}  // namespace
