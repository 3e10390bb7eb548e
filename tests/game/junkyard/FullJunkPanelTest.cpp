#include "game/junkyard/FullJunkPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/vehicles/CameraControl.h"
#include "tests/game/junkyard/JunkyardFixture.h"

namespace {

// All three conditions have to hold. Twelve spaces with nine free fail on the free count, while 9
// of 9 and 4 of 4 show that a small lot doesn't qualify even when it is completely empty.
TEST(FullJunkPanelRule, ShowsForTenFreeOfTenOrMoreSpacesWithTheCameraOnTheJunkyard) {
    struct Case {
        int spaces;
        int free;
        bool inJunkArea;
        bool shown;
    };
    const std::vector<Case> cases = {
        {12, 10, true, true},   {12, 12, true, true}, {10, 10, true, true}, {12, 9, true, false},
        {12, 10, false, false}, {9, 9, true, false},  {4, 4, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::FullJunkPanel::WantsShow(c.spaces, c.free, c.inJunkArea), c.shown)
            << c.spaces << " spaces, " << c.free << " free, camera on the junkyard: " << c.inJunkArea;
    }
}

class FullJunkPanelTest : public junkyardtest::JunkyardFixture {
  protected:
    // The main camera's control with the player camera over the junkyard (x below the junk area's edge).
    void MakeCamera(float x) {
        // The player camera gets the higher standing and the focus camera the hidden one, so the
        // place of the player camera, set by `x`, decides whether the view counts as on the
        // junkyard.
        auto* player = runtime->CreateObject("PlayerCamera")->AddComponent<engine::VirtualCamera>();
        player->SetPriority(game::CameraControl::ShowPriority);
        player->transform().SetPosition({x, 30, -26});
        auto* focus = runtime->CreateObject("FocusCamera")->AddComponent<engine::VirtualCamera>();
        focus->SetPriority(game::CameraControl::HidePriority);
        engine::GameObject* main = runtime->CreateObject("Main Camera");
        // The camera object is inactive until both cameras are assigned, so its control starts
        // with them in place.
        main->SetActive(false);
        main->SetTag("MainCamera");
        main->AddComponent<engine::Camera>();
        main->AddComponent<engine::CameraBrain>();
        auto* control = main->AddComponent<game::CameraControl>();
        control->mPlayerCameraGo = &player->gameObject();
        control->mFoucsCameraGo = &focus->gameObject();
        main->SetActive(true);
        game::CameraControl::Clear();
    }
    // The lot and the yard must already exist. The panel component sits on the outer object and
    // shows or hides the child root, so it keeps running while the button is hidden. The `root`
    // inside the lambda is a local; the member is set afterwards from the panel.
    void MakePanel() {
        engine::GameObject* go = Make("FullJunkPanel", nullptr, {0, 0, 0}, [&](engine::GameObject& p) {
            p.AddComponent<engine::RectTransform>();
            engine::GameObject* root = runtime->CreateObject("Root");
            root->SetParent(&p, false);
            root->AddComponent<engine::RectTransform>();
            root->AddComponent<engine::Button>();
            engine::GameObject* point = runtime->CreateObject("ShowPoint");
            point->transform().SetPosition({0, 0, 5});
            auto* c = p.AddComponent<game::FullJunkPanel>();
            c->mRootTrans = root->GetComponent<engine::RectTransform>();
            c->mRewardBtn = root->GetComponent<engine::Button>();
            c->mJunkParkingControl = lot;
            c->mJunkYard = yard;
            c->mShowPoint = point;
        });
        panel = go->GetComponent<game::FullJunkPanel>();
        root = panel->mRootTrans.Get();
    }
    // Parks `n` cars of the catalogue in the lot.
    void Park(int n) {
        for (int i = 0; i < n; ++i) {
            game::CarItem* car = game::PreparedCarControl::Instance()->CreateCarByName(
                "StandInCar", game::CarStatus::Dirty, nullptr, "");
            ASSERT_TRUE(yard->ParkingToJunkYard(car));
        }
        // Gives the accepted cars a second to drive to their spaces.
        RunFor(1);
    }
    // The delivery trucks are taken away before the first frame runs; otherwise a trip would start
    // and its car would upset the free count. Level 5 opens all 12 spaces, level 1 only 4.
    void Build(int level, float cameraX = -90) {
        MakeJunkyard(12, 12, level);
        yard->autoCollectCar = nullptr;
        yard->rewardAutoCollectCar = nullptr;
        MakeCamera(cameraX);
        MakePanel();
        Frames(2);
    }
    bool Shown() const { return root->gameObject().ActiveSelf(); }

    game::FullJunkPanel* panel = nullptr;
    engine::RectTransform* root = nullptr;
};

// Two parked cars leave 10 free, just enough, and a third leaves 9. The wait of 1.1 s is for the
// panel to notice, the 0.6 s after it for the slide to finish.
TEST_F(FullJunkPanelTest, ATwelveSpaceLotShowsTheButtonWithTenFreeAndHidesItWithNine) {
    Build(5);
    Park(2);
    RunFor(1.1);
    ASSERT_EQ(lot->MaxCapacity, 12);
    EXPECT_TRUE(Shown());
    RunFor(0.6);
    EXPECT_FLOAT_EQ(root->anchoredPosition.x, game::FullJunkPanel::ShownX);

    Park(1);
    RunFor(1.1);
    // The decision to hide is visible in the flag first; the root is checked for being off and at
    // `HiddenX` only after the slide has had its time.
    EXPECT_FALSE(panel->mIsShowRewardBtn);
    RunFor(0.6);
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(root->anchoredPosition.x, game::FullJunkPanel::HiddenX);
}

TEST_F(FullJunkPanelTest, ALotOfFewerThanTenSpacesOrACameraElsewhereNeverShowsIt) {
    Build(1);
    RunFor(3);
    EXPECT_EQ(lot->MaxCapacity, 4);
    EXPECT_FALSE(Shown());
}

TEST_F(FullJunkPanelTest, ACameraAwayFromTheJunkyardNeverShowsIt) {
    Build(5, 10);
    RunFor(3);
    EXPECT_FALSE(Shown());
}

// One car is parked, so 11 spaces are free and the advert has to bring exactly 11 more. Counting
// the live cars as well as the parked ones shows that none was made beyond the 12 spaces.
TEST_F(FullJunkPanelTest, AWatchedAdvertFillsEveryFreeSpaceWithCarsFromTheShowPoint) {
    Build(5);
    Park(1);
    RunFor(1.1);
    ASSERT_TRUE(Shown());
    panel->mRewardBtn->onClick.Raise();
    panel->mRewardBtn->onClick.Raise();  // the throttle keeps a double tap to one advert
    Frames(2);
    EXPECT_EQ(app->tags, std::vector<std::string>{"Junk_Fullparking"});
    // The offer is withdrawn as soon as the advert has paid off, before the cars have arrived.
    EXPECT_FALSE(panel->mIsShowRewardBtn);
    RunFor(3);
    EXPECT_EQ(lot->CurrentCount, 12);
    EXPECT_EQ(LiveCars(), 12u);
    RunFor(1.1);
    EXPECT_FALSE(Shown());
}

TEST_F(FullJunkPanelTest, ASkippedAdvertLeavesThePanelAsItWas) {
    Build(5);
    RunFor(1.1);
    ASSERT_TRUE(Shown());
    // The advert is still asked for but reported as not watched, so there must be no cars and the
    // button must stay.
    app->watched = false;
    panel->OnRewardClick();
    RunFor(2);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(lot->CurrentCount, 0);
}

}  // namespace
