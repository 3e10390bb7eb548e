#include "game/buildings/WatchVideoTrigger.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/data/Prefs.h"
#include "game/core/TansyUtils.h"
#include "game/fx/FloatingTextPlayer.h"
#include "game/platform/QZApplication.h"
#include "tests/game/buildings/BuildingsFixture.h"

namespace {

using buildingstest::Building;
using game::BuildingNames;
using game::BuildingStatus;
using game::BuildingTypes;

// The application facade with a rewarded advert that is ready or not, and is watched or skipped on the next
// frame.
class FakeAdApp : public game::QZApplication {
  public:
    bool IsIncentivizedAdAvailableForTag(const std::string&) override { return ready; }
    void ShowIncentivizedAdForTag(const std::string& tag, std::function<void(bool)> completed,
                                  float) override {
        tags.push_back(tag);
        engine::Runtime::Current()->scheduler().NextFrame(this, [this, completed] { completed(watched); });
    }
    void ShowIncentivizedAdForTag(const std::string& tag, std::function<void(bool)> completed) override {
        ShowIncentivizedAdForTag(tag, std::move(completed), 2);
    }
    bool ready = true;
    bool watched = true;
    std::vector<std::string> tags;
};

class WatchVideoTriggerTest : public buildingstest::BuildingsFixture {
  protected:
    void SetUp() override {
        BuildingsFixture::SetUp();
        SetUnlockRows({{"Sold1", 0, 0, "", true}});
    }
    FakeAdApp* MakeApp(bool ready) {
        // The economy makes the game's own application object on first use: make it first, so that this one
        // is the live one.
        Economy();
        auto* app = runtime->CreateObject("App")->AddComponent<FakeAdApp>();
        app->ready = ready;
        app->IsRewardedVideoAvailable = ready;
        return app;
    }
    game::FloatingTextPlayer* MakeTextPlayer() {
        engine::GameObject* go = runtime->CreateObject("FloatingTextPlayer");
        go->SetActive(false);
        auto* player = go->AddComponent<game::FloatingTextPlayer>();
        game::FloatingTextStyle style;
        style.channel = game::WatchVideoTrigger::NoVideoTipChannel;
        // Long enough that every message shown in the test is still up at its end.
        style.duration = 30;
        player->styles.push_back(style);
        go->SetActive(true);
        return player;
    }
};

TEST_F(WatchVideoTriggerTest, AWatchedAdvertUnlocksAndASkippedOneChangesNothing) {
    FakeAdApp* app = MakeApp(true);
    Building b = Make(BuildingNames::Sold, BuildingTypes::Shop);
    ASSERT_EQ(b.Shown(), "video");
    app->watched = false;
    b.lock->WatchAdToUnlock();
    Frames(2);
    EXPECT_EQ(b.lock->CurrentStatus, BuildingStatus::PrepareBuild);
    EXPECT_FALSE(engine::Prefs::HasKey("Sold1") && engine::Prefs::GetInt("Sold1") == 3);

    app->watched = true;
    b.lock->WatchAdToUnlock();
    Frames(2);
    EXPECT_EQ(app->tags, (std::vector<std::string>{"Free_Parking", "Free_Parking"}));
    EXPECT_EQ(b.lock->CurrentStatus, BuildingStatus::Builded);
    EXPECT_EQ(engine::Prefs::GetInt("Sold1"), 3);
    EXPECT_EQ(b.Shown(), "unlock normal");
}

TEST_F(WatchVideoTriggerTest, StandingStillOnThePadForASecondAsksForTheAdvert) {
    FakeAdApp* app = MakeApp(true);
    Building b = Make(BuildingNames::Sold, BuildingTypes::Shop);
    auto* pad = b.videoPad->GetComponent<game::WatchVideoTrigger>();
    EXPECT_EQ(pad->Owner(), b.lock);
    MakeTruck({0, 0, -7});
    RunFor(0.5);
    EXPECT_TRUE(pad->isTriggered);
    EXPECT_TRUE(app->tags.empty());
    RunFor(0.7);
    EXPECT_EQ(app->tags.size(), 1u);
    EXPECT_EQ(b.lock->CurrentStatus, BuildingStatus::Builded);
}

TEST_F(WatchVideoTriggerTest, WithoutAnAdvertThePadShowsItsMarkerAndTheMessageAtMostEveryTwoSeconds) {
    game::DesktopPlatformSettings never;
    never.ads = game::AdsMode::Never;
    game::DesktopPlatform::Install(never);
    MakeApp(false);
    game::FloatingTextPlayer* texts = MakeTextPlayer();
    Building b = Make(BuildingNames::Sold, BuildingTypes::Shop);
    engine::GameObject* marker = b.videoPad->FindChild("NoVideo");
    ASSERT_EQ(b.videoPad->GetComponent<game::WatchVideoTrigger>()->mNoVideoGo.Get(), marker);
    Frames(1);
    EXPECT_TRUE(marker->ActiveInHierarchy());
    // The message's throttle is shared by the whole process: start it over, then let it run out.
    game::TansyUtils::CanClick(game::WatchVideoTrigger::NoVideoTipKey, 0);
    RunFor(2.1);

    engine::GameObject* truck = MakeTruck({0, 0, -7});
    RunFor(0.2);
    EXPECT_EQ(texts->ShowingCount(), 1u);
    auto* pad = b.videoPad->GetComponent<game::WatchVideoTrigger>();
    EXPECT_FALSE(pad->isTriggered);
    // Out and back in within two seconds: no second message.
    truck->transform().SetPosition({0, 0, -40});
    RunFor(0.2);
    truck->transform().SetPosition({0, 0, -7});
    RunFor(0.2);
    EXPECT_EQ(texts->ShowingCount(), 1u);
    truck->transform().SetPosition({0, 0, -40});
    RunFor(2.0);
    truck->transform().SetPosition({0, 0, -7});
    RunFor(0.2);
    EXPECT_EQ(texts->ShowingCount(), 2u);
    RunFor(2.0);
    EXPECT_EQ(b.lock->CurrentStatus, BuildingStatus::PrepareBuild);
}

TEST_F(WatchVideoTriggerTest, WithTheRemoteAdvertSwitchOffThePadShowsNoAdvertInsteadOfFillingForNothing) {
    // The game's own application object on the desktop stand-ins, adverts available; the remote settings
    // then turn adverts off.
    Economy();
    game::QZApplication* app = game::QZApplication::Current();
    ASSERT_NE(app, nullptr);
    RunFor(1);  // the publisher SDK is ready and has announced its adverts
    ASSERT_TRUE(app->IsRewardedVideoAvailable);
    app->CanAdsByRemote = false;

    Building b = Make(BuildingNames::Sold, BuildingTypes::Shop);
    auto* pad = b.videoPad->GetComponent<game::WatchVideoTrigger>();
    Frames(1);
    EXPECT_TRUE(pad->mNoVideoGo.Get()->ActiveInHierarchy());
    MakeTruck({0, 0, -7});
    RunFor(1.5);
    EXPECT_FALSE(pad->isTriggered);
    EXPECT_EQ(b.lock->CurrentStatus, BuildingStatus::PrepareBuild);

    app->CanAdsByRemote = true;
    Frames(1);
    EXPECT_FALSE(pad->mNoVideoGo.Get()->ActiveInHierarchy());
}

}  // namespace
