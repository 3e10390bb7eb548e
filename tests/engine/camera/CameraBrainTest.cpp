/*
 * Tests how a CameraBrain carries the main camera from one virtual camera to the next: the first
 * cut, the eased blend of position and field of view, and blends that are interrupted, paused or
 * lose their target. The fixture tests place virtual cameras at chosen x positions, step the
 * runtime with Frames and read the brain's own transform, so x alone tells how far a blend has
 * come. A first camera needs a frame of its own before a second is added, because the first live
 * camera is a cut and only a later change blends.
 */
#include "engine/camera/CameraBrain.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using engine::CameraBrain;
using engine::GameObject;
using engine::Vec3;
using engine::VirtualCamera;

// A main camera with a brain, and fixed virtual cameras placed along x.
class CameraBrainTest : public testsupport::RuntimeFixture {
  protected:
    void SetUp() override {
        // The base class supplies runtime, which the next line already uses, so its SetUp has to
        // run first.
        RuntimeFixture::SetUp();
        GameObject* main = runtime->CreateObject("Main Camera");
        main->SetTag("MainCamera");
        camera = main->AddComponent<engine::Camera>();
        brain = main->AddComponent<CameraBrain>();
        // One second makes progress easy to read from frame counts: at 1/60 s a frame, 15 frames
        // are a quarter of a blend.
        brain->defaultBlendTime = 1;
    }
    // The camera gets no follow target, so it stays at x until a test gives it one.
    VirtualCamera* Fixed(const std::string& name, float x, int priority, float fov = 60) {
        GameObject* go = runtime->CreateObject(name);
        go->transform().SetPosition({x, 0, 0});
        auto* cam = go->AddComponent<VirtualCamera>();
        cam->fieldOfView = fov;
        cam->SetPriority(priority);
        return cam;
    }
    float X() const { return brain->transform().Position().x; }

    engine::Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST(CameraBrainEase, IsAnEaseInOutCurve) {
    struct Case {
        float t, want;
    };
    // The values lie on 3t² - 2t³: 0.25 gives 0.1875 - 0.03125 = 0.15625. Inputs outside 0 to 1
    // are held at the nearer end, and NaN counts as 0.
    for (const Case& c : {Case{-1, 0}, Case{0, 0}, Case{0.25f, 0.15625f}, Case{0.5f, 0.5f},
                          Case{0.75f, 0.84375f}, Case{1, 1}, Case{2, 1}, Case{NAN, 0}}) {
        EXPECT_NEAR(CameraBrain::EaseInOut(c.t), c.want, 1e-6f) << "t = " << c.t;
    }
    // Slow at both ends: the first and last tenths move far less than a tenth.
    EXPECT_LT(CameraBrain::EaseInOut(0.1f), 0.05f);
    // The same curve gives 0.028 at 0.1 and 0.972 at 0.9.
    EXPECT_GT(CameraBrain::EaseInOut(0.9f), 0.95f);
}

TEST_F(CameraBrainTest, FirstLiveCameraIsACutAndSetsTheFieldOfView) {
    VirtualCamera* a = Fixed("A", 4, 10, 35);
    a->transform().SetEulerAngles({30, 0, 0});
    Frames(1);
    EXPECT_EQ(brain->LiveCamera(), a);
    // The default blend time is one second, so a blend would still be running here; with no
    // earlier view to blend from, the brain cuts.
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(X(), 4, 1e-5f);
    EXPECT_NEAR(brain->transform().EulerAngles().x, 30, 1e-3f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 35);
}

TEST_F(CameraBrainTest, BlendsToANewlyLiveCameraWithEaseInOut) {
    Fixed("A", 0, 10, 40);
    Frames(1);
    VirtualCamera* b = Fixed("B", 10, 20, 80);
    Frames(1);  // the switch: the view is still on A
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_EQ(brain->LiveCamera(), b);
    EXPECT_NEAR(X(), 0, 1e-4f);

    struct Case {
        int frames;  // more frames of 1/60 s
        float progress;
    };
    // The frames add up over the loop, so the checks fall 15, 30 and 45 frames after the switch.
    // At a quarter, the eased share is 0.15625, which puts x at 1.5625 and the field of view at
    // 46.25.
    for (const Case& c : {Case{15, 0.25f}, Case{15, 0.5f}, Case{15, 0.75f}}) {
        Frames(c.frames);
        EXPECT_NEAR(brain->BlendProgress(), c.progress, 1e-3f);
        const float eased = CameraBrain::EaseInOut(c.progress);
        EXPECT_NEAR(X(), 10 * eased, 0.01f) << "at " << c.progress;
        EXPECT_NEAR(camera->fieldOfView, 40 + 40 * eased, 0.05f);
        EXPECT_TRUE(brain->IsBlending());
    }
    // These bring the count to 60 frames after the switch, the full second, so the blend has to be
    // over and the values exact.
    Frames(15);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(X(), 10, 1e-4f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 80);
}

TEST_F(CameraBrainTest, ZeroBlendTimeCuts) {
    brain->defaultBlendTime = 0;
    Fixed("A", 0, 10);
    Frames(1);
    Fixed("B", 10, 20);
    Frames(1);
    EXPECT_FALSE(brain->IsBlending());
    // The view stands on B in the very frame B takes over.
    EXPECT_NEAR(X(), 10, 1e-5f);
}

TEST_F(CameraBrainTest, AnInterruptedBlendStartsFromWhereTheViewIs) {
    Fixed("A", 0, 10);
    Frames(1);
    Fixed("B", 10, 20);
    // One frame for the switch, which still shows A, and 30 for half of the one-second blend.
    Frames(31);  // halfway to B
    const float mid = X();
    EXPECT_NEAR(mid, 5, 0.05f);
    Fixed("C", -10, 30);
    Frames(1);
    EXPECT_NEAR(X(), mid, 1e-3f) << "no jump when the target changes mid-blend";
    Frames(30);
    // Half of a new full-length blend from about 5 towards -10, which is about -2.5.
    EXPECT_NEAR(X(), mid + (-10 - mid) * 0.5f, 0.05f);
    Frames(30);
    EXPECT_NEAR(X(), -10, 1e-4f);
}

TEST_F(CameraBrainTest, BlendFollowsAnOutgoingCameraThatStillMoves) {
    GameObject* truck = runtime->CreateObject("Truck");
    VirtualCamera* follow = Fixed("Follow", 0, 10);
    // With no offset and no damping the camera sits exactly on the truck, so a move of the truck
    // reaches the blend's starting side at once.
    follow->followOffset = {0, 0, 0};
    follow->damping = {0, 0, 0};
    follow->SetFollow(truck);
    Frames(1);
    Fixed("Show", 0, 20);
    Frames(1);
    truck->transform().SetPosition({-20, 0, 0});
    Frames(15);  // a quarter of the way from the moving follow camera to the fixed one
    // The outgoing side weighs 1 - 0.15625, so x is -16.875. A start frozen at the switch would
    // leave x at 0, since both cameras stood there.
    EXPECT_NEAR(X(), -20 * (1 - CameraBrain::EaseInOut(0.25f)), 0.05f);
}

TEST_F(CameraBrainTest, LosingTheLiveCameraMidBlendIsSafe) {
    VirtualCamera* a = Fixed("A", 0, 10);
    Frames(1);
    VirtualCamera* b = Fixed("B", 10, 20);
    Frames(10);
    runtime->Destroy(&b->gameObject());
    Frames(1);
    EXPECT_EQ(brain->LiveCamera(), a);
    // Two seconds, twice the blend time, so a blend back to A has surely ended.
    Frames(120);
    EXPECT_NEAR(X(), 0, 1e-4f);
    runtime->Destroy(&a->gameObject());
    Frames(2);  // nothing live: the camera stays
    EXPECT_EQ(brain->LiveCamera(), nullptr);
    EXPECT_NEAR(X(), 0, 1e-4f);
}

TEST_F(CameraBrainTest, BlendTimeIsGameTimeUnlessTimeScaleIsIgnored) {
    Fixed("A", 0, 10);
    Frames(1);
    runtime->clock().SetTimeScale(0);
    Fixed("B", 10, 20);
    Frames(30);
    // The switch to B has been made, but scaled time stands still and the blend stays at its
    // start.
    EXPECT_NEAR(X(), 0, 1e-4f);
    brain->ignoreTimeScale = true;
    Frames(30);
    // Half a second of unscaled time is half of the blend, and the eased curve also gives 0.5
    // there.
    EXPECT_NEAR(X(), 5, 0.1f);
}

}  // namespace
