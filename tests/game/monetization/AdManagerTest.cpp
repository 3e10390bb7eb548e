// The advert gateway on the desktop advert service: what a watched, a skipped and a missing advert give the
// caller, analytics and the task counter; the tip's rate limit; one advert at a time; callers that die while
// their advert shows; the request points that show nothing.

#include "game/monetization/AdManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "game/fx/FloatingTextPlayer.h"
#include "game/monetization/IapManager.h"
#include "game/platform/QZApplication.h"
#include "game/platform/desktop/DesktopAdService.h"
#include "game/platform/desktop/DesktopPlatform.h"
#include "game/platform/desktop/DesktopPurchaseStore.h"
#include "tests/game/monetization/MonetizationFixture.h"

namespace {

using game::AdManager;
using game::AdsMode;

// Counts the captured log lines whose whole text is the tip. The count runs over everything
// captured so far, so a test that provokes the tip twice expects 1 and then 2.
size_t TipLines() {
    size_t n = 0;
    for (const auto& line : engine::Log::Captured())
        n += line.text == AdManager::NoRewardVideoTip ? 1 : 0;
    return n;
}

class AdManagerTest : public testsupport::MonetizationFixture {
  protected:
    void SetUp() override {
        MonetizationFixture::SetUp();
        ads = game::DesktopPlatform::Ads();
        manager = AdManager::Instance();
        Frames(1);  // its Start
    }

    /// Asks for the "Wash_Rain" advert; its completions land in `completions`.
    void Ask(const game::AnalyticsParameters& parameters = {}) {
        manager->ShowIncentivizedAd(
            "Wash_Rain", [this](bool watched) { completions.push_back(watched); }, parameters);
    }

    game::DesktopAdService* ads = nullptr;
    AdManager* manager = nullptr;
    // One entry per callback call, so an empty vector means the caller heard nothing at all, which
    // differs from a single false.
    std::vector<bool> completions;
};

enum class Ending { Watch, Skip, NoneReady };

// Expected results of one request. The two event lists hold the events of that name with their
// parameters joined by commas, so an empty list asserts that none was sent.
struct OutcomeCase {
    const char* what;
    Ending ending;
    std::vector<bool> completions;
    std::vector<std::string> rewards;
    std::vector<std::string> failures;
    int storedCountAfter;
    int watchAdTasks;
};

class AdvertOutcomeTest : public AdManagerTest, public ::testing::WithParamInterface<OutcomeCase> {};

// One request runs through to its end, then its traces are compared. A skip and a missing advert
// both leave the callback uncalled; they differ in the reason they report and in the tip, which
// appears only when nothing was ready.
TEST_P(AdvertOutcomeTest, GivesItsCallbackReportsAndCounters) {
    const OutcomeCase& c = GetParam();
    // A non-zero start shows that the counter is continued: a watched advert turns 41 into 42 in
    // the store and sends adCount=42, while the other endings must leave 41.
    engine::Prefs::SetInt("RewardAdCount", 41);
    if (c.ending == Ending::NoneReady) ads->SetMode(AdsMode::Never);
    Frames(1);

    // The caller's level is appended to the Reward event after the manager's own values, and the
    // two failure events carry none of it. The 999 must not appear in any of them: time stays 75.
    Ask({{"level", int64_t{3}}, {"time", int64_t{999}}});
    Frames(1);  // the overlay opens
    if (c.ending == Ending::Watch) {
        ASSERT_TRUE(ads->Finish());
    }
    if (c.ending == Ending::Skip) {
        ASSERT_TRUE(ads->Skip());
    }
    RunFor(2.5);  // a close without reward is heard after the facade's wait

    EXPECT_EQ(completions, c.completions);
    EXPECT_EQ(Sent("Reward"), c.rewards);
    EXPECT_EQ(Sent("RewardFail"), c.failures);
    EXPECT_EQ(engine::Prefs::GetInt("RewardAdCount"), c.storedCountAfter);
    EXPECT_EQ(TaskCount(AdManager::WatchAdTaskEvent), c.watchAdTasks);
    EXPECT_EQ(TipLines(), c.ending == Ending::NoneReady ? 1u : 0u);
    EXPECT_FALSE(manager->IsIncentivizedAdShowing());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, AdvertOutcomeTest,
    ::testing::Values(
        // The caller's own "time" would be a second value of the event's: it is left out.
        OutcomeCase{"Watched",
                    Ending::Watch,
                    {true},
                    {"adKey=Wash_Rain,adCount=42,time=75,day=1,level=3"},
                    {},
                    42,
                    1},
        OutcomeCase{"Skipped", Ending::Skip, {}, {}, {"action=fail,reason=cancel,time=75,day=1"}, 41, 0},
        OutcomeCase{"NoneReady",
                    Ending::NoneReady,
                    {},
                    {},
                    {"action=fail,reason=notready,time=75,day=1,network=LocalNetwork"},
                    41,
                    0}),
    [](const ::testing::TestParamInfo<OutcomeCase>& test) { return std::string(test.param.what); });

// Requests fall at about 0, 1, 1.9 and 2.1 s. The fourth comes only 0.2 s after the third and is
// still reported, so the limit counts from the last tip shown and a suppressed request does not
// restart it.
TEST_F(AdManagerTest, WithNoAdvertReadyTheTipAndItsReportComeAtMostOncePerTwoSeconds) {
    ads->SetMode(AdsMode::Never);
    Frames(1);
    EXPECT_FALSE(manager->IsRewardedVideoAvailable());
    Ask();
    RunFor(1);
    Ask();  // a second tap within 2 s
    RunFor(0.9);
    Ask();  // 1.9 s after the first
    EXPECT_EQ(Sent("RewardFail").size(), 1u);
    EXPECT_EQ(TipLines(), 1u);
    RunFor(0.2);
    Ask();  // 2.1 s after the first
    EXPECT_EQ(Sent("RewardFail").size(), 2u);
    EXPECT_EQ(TipLines(), 2u);
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(ads->Requests(), 0);
}

// The scene gets a text player and an object tagged Truck before the request, and the frame after
// it lets the text appear before it is counted.
TEST_F(AdManagerTest, TheTipFloatsOverThePlayersTruck) {
    auto* texts = runtime->CreateObject("FloatingTextPlayer")->AddComponent<game::FloatingTextPlayer>();
    runtime->CreateObject("TruckHead")->SetTag("Truck");
    ads->SetMode(AdsMode::Never);
    Frames(1);
    Ask();
    Frames(1);
    EXPECT_EQ(texts->ShowingCount(), 1u);
}

TEST_F(AdManagerTest, ASecondRequestBeforeTheFirstAdvertEndsIsIgnored) {
    std::vector<bool> second;
    Ask();
    // Asked in the same frame as the first, before the overlay opens; the repeat below comes while
    // it is open. Both must be refused, so the manager has to count as busy from the request on,
    // not from the opening.
    manager->ShowIncentivizedAd("Free_Parking", [&](bool watched) { second.push_back(watched); });
    Frames(1);
    EXPECT_TRUE(manager->IsIncentivizedAdShowing());
    manager->ShowIncentivizedAd("Free_Parking", [&](bool watched) { second.push_back(watched); });
    ASSERT_TRUE(ads->Finish());
    RunFor(0.2);
    EXPECT_EQ(ads->Requests(), 1);
    EXPECT_EQ(completions, (std::vector<bool>{true}));
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(Sent("Reward").size(), 1u);
    EXPECT_TRUE(Sent("RewardFail").empty());

    // Once it has ended the next request is served.
    manager->ShowIncentivizedAd("Free_Parking", [&](bool watched) { second.push_back(watched); });
    Frames(1);
    ASSERT_TRUE(ads->Finish());
    RunFor(0.2);
    EXPECT_EQ(second, (std::vector<bool>{true}));
}

TEST_F(AdManagerTest, ACallerDestroyedWhileItsAdvertShowsIsNotCalledBack) {
    engine::GameObject* button = runtime->CreateObject("RewardButton");
    bool called = false;
    // Passing the button ties the callback to that object's life. The frame after Destroy lets the
    // destruction take effect before the advert finishes.
    manager->ShowIncentivizedAd("Production_Speed_Boost", button, [&](bool) { called = true; });
    Frames(1);
    runtime->Destroy(button);
    Frames(1);
    ASSERT_TRUE(ads->Finish());
    RunFor(0.2);
    EXPECT_FALSE(called);
    // The advert was watched all the same.
    EXPECT_EQ(Sent("Reward").size(), 1u);
    EXPECT_EQ(TaskCount(AdManager::WatchAdTaskEvent), 1);
    EXPECT_FALSE(manager->IsIncentivizedAdShowing());
}

TEST_F(AdManagerTest, TheRemoteTestValueIsReadAndLoggedBeforeTheFirstFrame) {
    EXPECT_EQ(manager->InterAdTestValue, game::GameData::GetInterAdTestValue());
    EXPECT_TRUE(engine::Log::Contains("InterAdTestValue:" + std::to_string(manager->InterAdTestValue)));
}

TEST_F(AdManagerTest, TheRequestPointsThatShowNothingChangeNothing) {
    // Events may have been sent before this point, so the total is compared with itself and not
    // with zero.
    const size_t eventsBefore = game::DesktopPlatform::Memory()->Events().size();
    manager->ShowInterstitialAdWithAction();
    manager->ShowBanner();  // the remote settings do not enable the banner
    manager->HideBanner();
    RunFor(0.5);
    EXPECT_EQ(ads->Requests(), 0);
    EXPECT_FALSE(ads->IsBannerShown());
    EXPECT_EQ(game::DesktopPlatform::Memory()->Events().size(), eventsBefore);
    EXPECT_FALSE(engine::Prefs::HasKey("RewardAdCount"));
    EXPECT_TRUE(tasks.empty());
    EXPECT_TRUE(engine::Log::Contains("ShowInterstitialAdWithAction"));
}

TEST_F(AdManagerTest, WithTheRemoteAdvertSwitchOffNothingLooksReady) {
    game::QZApplication* app = game::QZApplication::Current();
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(manager->IsRewardedVideoAvailable());
    // The mediation still has adverts and says so; the remote settings forbid them.
    app->CanAdsByRemote = false;
    EXPECT_TRUE(app->IsRewardedVideoAvailable);
    // Readiness needs both facade flags: the mediation's is still true here, and CanAdsByRemote
    // alone makes the manager answer no. The request then ends like one with no advert ready: the
    // tip shows and nothing reaches the service.
    EXPECT_FALSE(manager->IsRewardedVideoAvailable());
    Ask();
    RunFor(0.5);
    EXPECT_EQ(ads->Requests(), 0);
    EXPECT_EQ(TipLines(), 1u);
    app->CanAdsByRemote = true;
    // No frame runs in between, so the manager must read the switch on each call instead of
    // keeping an old answer.
    EXPECT_TRUE(manager->IsRewardedVideoAvailable());
}

TEST_F(AdManagerTest, TheBannerShowsWhereTheRemoteSettingsAllowItAndGoesWithNoAds) {
    struct Case {
        const char* what;
        bool enabled;
        bool removed;
        bool shown;
    };
    // Removed adverts stay removed: that case comes last.
    const Case cases[] = {
        {"not enabled", false, false, false},
        {"enabled", true, false, true},
        {"enabled, adverts removed", true, true, false},
    };
    game::QZApplication* app = game::QZApplication::Current();
    ASSERT_NE(app, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A banner left by the previous case would satisfy or spoil the next check, so each case
        // starts with none.
        ads->DestroyBanner();
        Frames(1);
        app->CanShowBannerRemote = c.enabled;
        // The banner stays enabled in this row, which shows that removed adverts outrank the
        // remote setting.
        if (c.removed) economy->RemoveAds();
        manager->ShowBanner();
        EXPECT_EQ(ads->IsBannerShown(), c.shown);
    }
}

TEST_F(AdManagerTest, BuyingNoAdsHidesTheBanner) {
    game::QZApplication* app = game::QZApplication::Current();
    // Shown through the facade directly, because the manager shows no banner while the remote
    // settings leave it disabled.
    app->ShowBanner(false);
    ASSERT_TRUE(ads->IsBannerShown());
    game::IapManager* iap = game::IapManager::Instance();
    iap->BuyProduct("com.kavro.gearhollow.noads");
    // The purchase waits in the store until it is confirmed, and its result needs a moment of game
    // time to travel back to the manager and on to the banner.
    ASSERT_TRUE(game::DesktopPlatform::Store()->Confirm());
    RunFor(0.2);
    EXPECT_TRUE(iap->IsRemoveAds());
    EXPECT_EQ(engine::Prefs::GetInt("RemoveAds"), 1);
    EXPECT_FALSE(ads->IsBannerShown());
}

}  // namespace
