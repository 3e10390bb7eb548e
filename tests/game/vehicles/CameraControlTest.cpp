/*
 * Drives the camera control through a full rig and checks which virtual camera is live, what it
 * follows and whether the player may move. The views are switched by priority: the shown camera
 * gets ShowPriority, and between equal ones the last raised wins. Building shows run as a timed
 * sequence that takes turns between two cameras, while a focus shot is a single timed look. A test
 * calls MakeRig, then Restart, and then steps game time with Until, measured from that Restart.
 * The parameterized suites reuse the fixture for scene loads, the junkyard check and
 * post-processing by device.
 */
#include "game/vehicles/CameraControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/platform/QZApplication.h"
#include "game/vehicles/CameraFocusButton.h"
#include "tests/game/vehicles/VehiclesFixture.h"

namespace {

using engine::GameObject;
using engine::VirtualCamera;
using game::CameraControl;

// The game scene's camera rig: the main camera with its brain and camera control, the six virtual cameras, a
// post-processing volume, the truck the player camera follows and two buildings to show.
class CameraControlTest : public vehiclestest::VehiclesFixture {
  protected:
    void SetUp() override {
        VehiclesFixture::SetUp();
        // The control is reachable through static state, so a control remembered from an earlier
        // test is forgotten before this one builds its rig.
        CameraControl::Clear();
        truck = runtime->CreateObject("Truck");
        buildingA = Place("FactoryA", {30, 0, 30});
        buildingB = Place("FactoryB", {-30, 0, 30});
        volume = runtime->CreateObject("Volume");
    }
    void TearDown() override {
        CameraControl::Clear();
        // The hook is static and the tests set lambdas that capture their locals by reference;
        // left in place it would point at dead variables in the next test.
        CameraControl::checkStickerUnlock = nullptr;
        VehiclesFixture::TearDown();
    }
    GameObject* Place(const char* name, engine::Vec3 p) {
        GameObject* go = runtime->CreateObject(name);
        go->transform().SetPosition(p);
        return go;
    }
    VirtualCamera* Cam(const char* name, int priority) {
        auto* cam = runtime->CreateObject(name)->AddComponent<VirtualCamera>();
        // Zero damping removes the follow lag, so a camera is not still catching up when a test
        // checks it.
        cam->damping = {0, 0, 0};
        cam->SetPriority(priority);
        return cam;
    }
    // Builds the rig the way a scene does: fields set before the camera object wakes.
    CameraControl* MakeRig(bool withCameras = true) {
        // Without cameras the camera fields of the control stay unset, which is what the
        // missing-camera test needs. The main camera, brain and volume are made either way.
        if (withCameras) {
            player = Cam("PlayerCamera", CameraControl::ShowPriority);
            player->SetFollow(truck);
            build = Cam("BuildCamera", CameraControl::HidePriority);
            build2 = Cam("Build2Camera", CameraControl::HidePriority);
            run = Cam("RunCamera", CameraControl::HidePriority);
            racing = Cam("RacingCamera", CameraControl::HidePriority);
            focus = Cam("FocusCamera", CameraControl::HidePriority);
        }
        GameObject* main = runtime->CreateObject("Main Camera");
        // Inactive while the components and fields are put in, so the control wakes at the last
        // SetActive(true) with its references already there.
        main->SetActive(false);
        main->SetTag("MainCamera");
        main->AddComponent<engine::Camera>();
        main->AddComponent<engine::CameraBrain>();
        auto* c = main->AddComponent<CameraControl>();
        if (withCameras) {
            c->mPlayerCameraGo = &player->gameObject();
            c->mBuildCameraGo = &build->gameObject();
            c->mBuild2CameraGo = &build2->gameObject();
            c->mRunCameraGo = &run->gameObject();
            c->mRacingCameraGo = &racing->gameObject();
            c->mFoucsCameraGo = &focus->gameObject();
        }
        c->mVolume = volume;
        main->SetActive(true);
        return c;
    }
    // Runs frames until `seconds` of game time have passed since the last call to Restart().
    void Until(double seconds) {
        // The small tolerance keeps rounding in the summed frame times from costing one more
        // frame. Time can pass the target by up to a frame, so tests look 0.1 s before and after
        // an expected change. Targets count from Restart, not from the last call: Until(0.9) then
        // Until(1.1) runs only about 0.2 s.
        while (runtime->clock().Time() - t0 < seconds - 1e-9)
            Frames(1);
    }
    void Restart() { t0 = runtime->clock().Time(); }
    bool CanMove() const { return game::GameData::Instance().IsCanMove(); }

    GameObject* truck = nullptr;
    GameObject* buildingA = nullptr;
    GameObject* buildingB = nullptr;
    GameObject* volume = nullptr;
    VirtualCamera* player = nullptr;
    VirtualCamera* build = nullptr;
    VirtualCamera* build2 = nullptr;
    VirtualCamera* run = nullptr;
    VirtualCamera* racing = nullptr;
    VirtualCamera* focus = nullptr;
    double t0 = 0;
};

// The rig hands over game objects, and the control must find the virtual camera on each. The
// player, second building and focus cameras are checked here.
TEST_F(CameraControlTest, FindsItselfOnTheMainCameraAndTakesTheSixCameras) {
    CameraControl* c = MakeRig();
    EXPECT_TRUE(c->isInit);
    EXPECT_EQ(c->mPlayerCamera.Get(), player);
    EXPECT_EQ(c->build2Camera.Get(), build2);
    EXPECT_EQ(c->mFoucsCamera.Get(), focus);
    EXPECT_EQ(c->mainCamera.Get(), c->GetComponent<engine::Camera>());
    EXPECT_EQ(CameraControl::GetCameraControl(), c);
    CameraControl::Clear();
    // After Clear() the remembered control is gone, so this call has to find the one in the scene
    // again. Once the object is destroyed the same call gives null, not a stale pointer.
    EXPECT_EQ(CameraControl::GetCameraControl(), c);
    runtime->DestroyImmediate(&c->gameObject());
    EXPECT_EQ(CameraControl::GetCameraControl(), nullptr);
}

TEST_F(CameraControlTest, TwoBuildingsAreShownOneAfterTheOtherWithThePlayerHeld) {
    CameraControl* c = MakeRig();
    std::vector<std::string> calls;
    Frames(1);
    Restart();
    c->ShowBuildCamera2(
        buildingA, [&] { calls.push_back("A"); }, true);
    c->ShowBuildCamera2(
        buildingB, [&] { calls.push_back("B"); }, true);
    // True from the moment of queueing, although the player camera stays live and the player can
    // move until the delay is over.
    EXPECT_TRUE(c->IsBuildCamera());

    Until(0.9);
    EXPECT_TRUE(c->IsPlayerCamera()) << "the sequence waits a second";
    EXPECT_TRUE(CanMove());

    Until(1.1);  // the first show: the second building camera, on A
    // The two building cameras take turns: the first show uses build2, the second uses build. The
    // one not in use and the player camera are lowered.
    EXPECT_EQ(build2->Priority(), CameraControl::ShowPriority);
    EXPECT_EQ(build->Priority(), CameraControl::HidePriority);
    EXPECT_EQ(player->Priority(), CameraControl::HidePriority);
    EXPECT_EQ(build2->Follow(), buildingA);
    EXPECT_EQ(build2->LookAt(), buildingA);
    EXPECT_EQ(VirtualCamera::FindLive(), build2);
    EXPECT_FALSE(CanMove());
    EXPECT_TRUE(calls.empty());

    Until(2.1);  // its callback one second in
    EXPECT_EQ(calls, std::vector<std::string>{"A"});
    Until(3.4);
    EXPECT_EQ(VirtualCamera::FindLive(), build2);

    Until(3.6);  // 2.5 s later: the first building camera, on B
    EXPECT_EQ(VirtualCamera::FindLive(), build);
    EXPECT_EQ(build->Follow(), buildingB);
    EXPECT_EQ(build2->Priority(), CameraControl::HidePriority);
    EXPECT_FALSE(CanMove());
    Until(4.6);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));

    Until(5.9);
    EXPECT_FALSE(CanMove()) << "held until both are done";
    Until(6.1);
    EXPECT_TRUE(CanMove());
    EXPECT_TRUE(c->IsPlayerCamera());
    EXPECT_FALSE(c->IsBuildCamera());
    EXPECT_EQ(VirtualCamera::FindLive(), player);
    // Counts the shows started, here one for A and one for B.
    EXPECT_EQ(c->index, 2);
}

// A building counts once per sequence, whether it is still queued or already on screen, and the
// action of the ignored call is dropped too.
TEST_F(CameraControlTest, ABuildingQueuedTwiceInOneSequenceIsShownOnce) {
    CameraControl* c = MakeRig();
    int a = 0;
    Restart();
    c->ShowBuildCamera2(
        buildingA, [&] { ++a; }, false);
    c->ShowBuildCamera2(
        buildingA, [&] { ++a; }, false);
    // Without a delay the first call is shown at once and leaves the queue, and the repeat adds
    // nothing to it.
    EXPECT_EQ(c->PendingBuildShows(), 0u);
    Until(1.5);
    // Shown and no longer queued, still the same sequence: ignored.
    c->ShowBuildCamera2(
        buildingA, [&] { a += 10; }, false);
    // A second show would have run from 2.5 to 5.0 s, so by 5.5 s its action would have been
    // counted. A value of 1 means neither repeat ran.
    Until(5.5);
    EXPECT_EQ(a, 1);
    EXPECT_TRUE(c->IsPlayerCamera());
    EXPECT_EQ(c->index, 1);

    // Once the sequence has ended, the same building can be shown again.
    Restart();
    c->ShowBuildCamera2(
        buildingA, [&] { ++a; }, false);
    // The turn is kept when a sequence ends: the first show used build2, so this one uses build
    // even though it starts a new sequence.
    EXPECT_EQ(build->Priority(), CameraControl::ShowPriority) << "the second show takes the other camera";
    Until(1.1);
    EXPECT_EQ(a, 2);
}

// A runs from 0 to 2.5 s and B follows straight after, until 5.0 s. If B's own delay of 1 s were
// added, it would not be live at 2.6 s.
TEST_F(CameraControlTest, AShowQueuedDuringASequenceWaitsItsTurn) {
    CameraControl* c = MakeRig();
    Restart();
    c->ShowBuildCamera2(buildingA, nullptr, false);
    EXPECT_EQ(VirtualCamera::FindLive(), build2) << "no delay: shown at once";
    Until(1.0);
    c->ShowBuildCamera2(buildingB, nullptr, true);  // its delay does not apply: the sequence is running
    Until(2.4);
    EXPECT_EQ(build2->Follow(), buildingA);
    Until(2.6);
    EXPECT_EQ(VirtualCamera::FindLive(), build);
    EXPECT_EQ(build->Follow(), buildingB);
    Until(4.9);
    EXPECT_FALSE(CanMove());
    Until(5.1);
    EXPECT_TRUE(CanMove());
}

// The action runs inside the call itself, even with the delay asked for, as no frame is stepped
// here. No sequence starts and the player is not held.
TEST_F(CameraControlTest, ANullTargetRunsItsActionWithoutAShow) {
    CameraControl* c = MakeRig();
    int ran = 0;
    c->ShowBuildCamera2(
        nullptr, [&] { ++ran; }, true);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(c->IsBuildCamera());
    EXPECT_TRUE(CanMove());
}

// The player is held for the 2 s given and then released together with the return to the player
// camera.
TEST_F(CameraControlTest, FocusShotLooksBrieflyThenReturnsToThePlayer) {
    CameraControl* c = MakeRig();
    auto* brain = c->GetComponent<engine::CameraBrain>();
    Frames(1);
    Restart();
    c->ShowFoucsCamera(buildingA, 2);
    EXPECT_EQ(focus->Follow(), buildingA);
    EXPECT_EQ(focus->LookAt(), buildingA);
    EXPECT_EQ(brain->LiveCamera(), focus);
    EXPECT_FALSE(c->IsPlayerCamera());
    EXPECT_FALSE(CanMove());
    Until(1.9);
    EXPECT_FALSE(CanMove());
    Until(2.1);
    EXPECT_TRUE(CanMove());
    EXPECT_TRUE(c->IsPlayerCamera());
    // Both cameras stand at ShowPriority from here on. Which one is live depends on the order of
    // raising, not on the number.
    EXPECT_EQ(focus->Priority(), CameraControl::ShowPriority) << "the focus camera is not lowered";
    EXPECT_EQ(brain->LiveCamera(), player) << "the player camera was raised last";
}

TEST_F(CameraControlTest, RunnerAndRacingViews) {
    CameraControl* c = MakeRig();
    int checks = 0;
    CameraControl::checkStickerUnlock = [&] {
        ++checks;
        // The check must come after the switch to the race view, so the hook asks for the view
        // from inside the call.
        EXPECT_TRUE(CameraControl::GetCameraControl()->IsRacingCamera()) << "checked with the race view on";
    };
    // The race view opens only when this building is built, so the status is set before
    // ShowRacingCamera is called.
    game::GameData::SetBuildingData(c->racingBuildingName, game::BuildingStatus::Builded, false);
    GameObject* runner = Place("RunnerTruck", {0, 0, 500});
    c->ShowRunnerCamera(runner);
    EXPECT_EQ(run->Follow(), runner);
    EXPECT_TRUE(c->IsRunningCamera());
    EXPECT_FALSE(c->IsPlayerCamera());
    c->ShowPlayerCamera();
    EXPECT_FALSE(c->IsRunningCamera());
    EXPECT_TRUE(c->IsPlayerCamera());

    c->ShowRacingCamera();
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(c->IsRacingCamera());
    EXPECT_EQ(VirtualCamera::FindLive(), racing);
    c->ShowPlayerCamera();
    EXPECT_FALSE(c->IsRacingCamera());

    GameObject* other = Place("CrushTruck", {5, 0, 5});
    c->SetFollower(other);
    EXPECT_EQ(player->Follow(), other);
}

// In the three states before Builded the call does nothing: the player camera stays live and the
// sticker check is not run. With Builded the same call switches the view and checks once.
TEST_F(CameraControlTest, TheRaceDoorsKeepThePlayerViewUntilTheRaceZoneIsBuilt) {
    CameraControl* c = MakeRig();
    EXPECT_EQ(c->racingBuildingName, "Racing1");
    int checks = 0;
    CameraControl::checkStickerUnlock = [&] { ++checks; };
    for (const game::BuildingStatus status : {game::BuildingStatus::LimitHide, game::BuildingStatus::Locked,
                                              game::BuildingStatus::PrepareBuild}) {
        SCOPED_TRACE(static_cast<int>(status));
        game::GameData::SetBuildingData("Racing1", status, false);
        c->ShowRacingCamera();
        EXPECT_FALSE(c->IsRacingCamera());
        EXPECT_TRUE(c->IsPlayerCamera());
        EXPECT_EQ(VirtualCamera::FindLive(), player);
    }
    EXPECT_EQ(checks, 0) << "no race view, no sticker check";

    game::GameData::SetBuildingData("Racing1", game::BuildingStatus::Builded, false);
    c->ShowRacingCamera();
    EXPECT_TRUE(c->IsRacingCamera());
    EXPECT_EQ(VirtualCamera::FindLive(), racing);
    EXPECT_EQ(checks, 1);
}

// A scene load in the middle of a show: the camera control goes with the old scene, and with it the delayed
// call that would have given the player back the stick.
struct ReloadCase {
    const char* name;
    bool focus;  // a focus shot rather than a building show
};

class SceneLoadDuringAShow : public CameraControlTest, public ::testing::WithParamInterface<ReloadCase> {};

// Covers both ways of holding the player. The load must release the lock, drop the shows of the
// old scene and let a new control start from the beginning.
TEST_P(SceneLoadDuringAShow, FreesThePlayerAndTheNextRigStartsClean) {
    // The source accepts the name "Next" and adds no objects, so the new scene holds just what the
    // test creates later.
    runtime->SetSceneSource(
        [](engine::Runtime&, engine::Scene&, const std::string& name) { return name == "Next"; });
    CameraControl* c = MakeRig();
    int actions = 0;
    Frames(1);
    if (GetParam().focus) {
        c->ShowFoucsCamera(buildingA, 3);
    } else {
        c->ShowBuildCamera2(
            buildingA, [&] { ++actions; }, false);
        c->ShowBuildCamera2(
            buildingB, [&] { ++actions; }, false);
    }
    // Long enough to be in the middle of the show, but before the first callback: `actions` is
    // still expected to be 0 after the load.
    Frames(30);
    ASSERT_FALSE(CanMove());

    ASSERT_NE(runtime->LoadSceneNow("Next"), nullptr);
    Frames(1);
    EXPECT_TRUE(CanMove()) << "the lock went with the scene";
    // Longer than both shows together would take (5 s, or 300 frames at 60 a second), so a
    // callback that survived the load would have run by now.
    Frames(400);
    EXPECT_EQ(actions, 0) << "the old scene's shows never come back";
    EXPECT_TRUE(CanMove());

    // The new scene's rig queues and holds as a first one does.
    truck = runtime->CreateObject("Truck");
    // The truck, FactoryA and the volume went with the old scene, so their pointers are replaced
    // before MakeRig and the next show use them. buildingB is not replaced and must not be used
    // below.
    buildingA = Place("FactoryA", {30, 0, 30});
    volume = runtime->CreateObject("Volume");
    CameraControl* next = MakeRig();
    EXPECT_EQ(CameraControl::GetCameraControl(), next);
    Restart();
    next->ShowBuildCamera2(
        buildingA, [&] { ++actions; }, false);
    EXPECT_FALSE(CanMove());
    // The count starts again with the new control instead of going on from the old scene's shows.
    EXPECT_EQ(next->index, 1);
    Until(2.6);
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(CanMove());
    EXPECT_TRUE(next->IsPlayerCamera());
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneLoadDuringAShow,
                         ::testing::Values(ReloadCase{"BuildingShow", false}, ReloadCase{"FocusShot", true}),
                         [](const auto& p) { return std::string(p.param.name); });

struct JunkCase {
    const char* name;
    float truckX;
    int view;  // 0 player, 1 focus, 2 runner, 3 racing, 4 building
    bool inJunk;
};

class JunkArea : public CameraControlTest, public ::testing::WithParamInterface<JunkCase> {};

// The truck's x decides the place and `view` decides whether it counts. At -70 the player view is
// over the junkyard, and the same spot gives false in the other four views.
TEST_P(JunkArea, OnlyThePlayerViewOverTheJunkyardCounts) {
    const JunkCase& c = GetParam();
    CameraControl* control = MakeRig();
    // The offset has x 0, so the player camera gets the same x as the truck.
    player->followOffset = {0, 10, -10};
    truck->transform().SetPosition({c.truckX, 0, 0});
    Frames(1);
    switch (c.view) {
        case 1:
            control->ShowFoucsCamera(buildingA, 3);
            break;
        case 2:
            control->ShowRunnerCamera(truck);
            break;
        case 3:
            // Without a built race zone the view would stay on the player, and the racing case
            // would wrongly report the junkyard.
            game::GameData::SetBuildingData(control->racingBuildingName, game::BuildingStatus::Builded,
                                            false);
            control->ShowRacingCamera();
            break;
        case 4:
            control->ShowBuildCamera2(buildingA, nullptr, false);
            break;
        default:
            break;
    }
    // No frame passes after the switch, so the answer must follow the chosen view at once and not
    // wait for the camera to move.
    EXPECT_EQ(control->IsInJunkArea(), c.inJunk);
}

// The edge at -60 is outside: -60 and -50 give false, -70 gives true.
INSTANTIATE_TEST_SUITE_P(
    Cases, JunkArea,
    ::testing::Values(JunkCase{"PlayerOverJunkyard", -70, 0, true},
                      JunkCase{"PlayerElsewhere", -50, 0, false}, JunkCase{"AtTheEdge", -60, 0, false},
                      JunkCase{"FocusShot", -70, 1, false}, JunkCase{"Runner", -70, 2, false},
                      JunkCase{"Racing", -70, 3, false}, JunkCase{"BuildingShow", -70, 4, false}),
    [](const auto& p) { return std::string(p.param.name); });

// The application facade of a device that reports an Android SDK level.
class DeviceApp : public game::QZApplication {
  public:
    int GetSystemVersion() override { return sdkLevel; }
    // Set before the object wakes; -1 stands for a device that reports no level.
    int sdkLevel = -1;
};

struct QualityCase {
    const char* name;
    int sdkLevel;  // 0: no application object at all
    bool volumeOn;
};

class VolumeByDevice : public CameraControlTest, public ::testing::WithParamInterface<QualityCase> {};

// Of the levels tried, 29 keeps the volume on, while 27, 24, an unreported level and a missing
// application object turn it off.
TEST_P(VolumeByDevice, OnlyTheBestDevicesKeepThePostProcessing) {
    const QualityCase& c = GetParam();
    if (c.sdkLevel != 0) {
        GameObject* go = runtime->CreateObject("App");
        // Inactive until sdkLevel is set, so the application does not wake with the default of -1.
        // It must also exist before MakeRig, since the volume is decided when the control wakes.
        go->SetActive(false);
        go->AddComponent<DeviceApp>()->sdkLevel = c.sdkLevel;
        go->SetActive(true);
    }
    MakeRig();
    EXPECT_EQ(volume->ActiveSelf(), c.volumeOn) << "decided before the first frame";
}

INSTANTIATE_TEST_SUITE_P(Cases, VolumeByDevice,
                         ::testing::Values(QualityCase{"Best", 29, true}, QualityCase{"Middle", 27, false},
                                           QualityCase{"Low", 24, false},
                                           QualityCase{"NotReported", -1, false},
                                           QualityCase{"NoApplication", 0, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// The control must report the missing cameras in the log and still take the calls. The holds of
// the focus shot and the building show have to end as usual, or the player would stay locked.
TEST_F(CameraControlTest, MissingCamerasAreLoggedNotFatal) {
    CameraControl* c = MakeRig(false);
    EXPECT_TRUE(engine::Log::Contains("mPlayerCameraGo has no virtual camera"));
    c->ShowFoucsCamera(buildingA, 0.5f);
    c->ShowBuildCamera2(buildingA, nullptr, false);
    c->ShowRunnerCamera(truck);
    c->ShowRacingCamera();
    c->SetFollower(truck);
    Frames(400);
    // With no player camera there is no player view to report, so this stays false even after the
    // shows are over.
    EXPECT_FALSE(c->IsPlayerCamera());
    EXPECT_FALSE(c->IsInJunkArea());
    EXPECT_TRUE(CanMove());
}

// Goes the whole way from a tap on the canvas to the focus shot and back to the player.
TEST_F(CameraControlTest, FocusButtonShowsItsTarget) {
    CameraControl* c = MakeRig();
    GameObject* canvas = runtime->CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();
    GameObject* b = runtime->CreateObject("Button", canvas);
    b->AddComponent<engine::RectTransform>()->sizeDelta = {200, 100};
    b->AddComponent<engine::Image>();
    b->AddComponent<engine::Button>();
    auto* fb = b->AddComponent<game::CameraFocusButton>();
    fb->target = buildingB;
    fb->seconds = 1;
    Frames(1);
    ui->Tap(Px({0, 0}));
    EXPECT_EQ(fb->clicks, 1);
    EXPECT_EQ(focus->Follow(), buildingB);
    EXPECT_FALSE(c->IsPlayerCamera());
    // The shot lasts 1 s, which is 60 frames at 60 a second; the ten extra leave room for the
    // return.
    Frames(70);
    EXPECT_TRUE(c->IsPlayerCamera());
}

}  // namespace
