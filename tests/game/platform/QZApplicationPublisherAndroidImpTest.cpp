// The publisher implementation of the facade: one completion per rewarded advert whatever the order of its
// notifications, interstitials that cannot show, the advert switches, vibration, purchases, remote values and
// the start-up's readiness. The advert service is a fake the tests drive by hand.

#include "game/platform/QZApplicationPublisherAndroidImp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "game/platform/AdService.h"
#include "game/platform/PlatformServices.h"
#include "game/platform/desktop/DesktopBridge.h"
#include "game/platform/desktop/DesktopPurchaseStore.h"
#include "game/platform/desktop/MemoryAnalyticsSink.h"
#include "tests/game/platform/PlatformFixture.h"

namespace {

// An advert service that shows nothing: the test sends the notifications itself.
class FakeAds : public game::AdService {
  public:
    void LoadBanner() override { banner = true; }
    void HideBanner() override { banner = false; }
    void DestroyBanner() override { banner = false; }
    bool IsBannerShown() const override { return banner; }
    bool IsInterstitialReady() override { return interstitialReady; }
    bool IsRewardedAvailable() override { return rewardedReady; }
    // Only records the request and raises nothing, so an advert stays unanswered until the test
    // sends the notifications in the order it wants.
    void ShowInterstitial(const std::string& tag) override { shown.push_back("interstitial " + tag); }
    void ShowRewarded(const std::string& tag) override { shown.push_back("rewarded " + tag); }
    bool IsShowing() const override { return false; }

    bool banner = false;
    // Both kinds start out ready, so a test about an advert that cannot show has to switch this
    // off itself.
    bool interstitialReady = true;
    bool rewardedReady = true;
    std::vector<std::string> shown;
};

class PublisherImpTest : public testsupport::PlatformFixture {
  protected:
    // The order matters: the base installs the plain desktop platform, this replaces its services
    // with a set holding the fake, and only then is the application object made, so that it works
    // with the fake from the start.
    void SetUp() override {
        PlatformFixture::SetUp();
        auto fake = std::make_unique<FakeAds>();
        // The raw pointer is taken before the move below hands ownership to the services; it is
        // for driving the fake and must not be deleted here.
        ads = fake.get();
        game::PlatformServices::Services services = game::DesktopPlatform::Make(settings);
        services.ads = std::move(fake);
        game::PlatformServices::Install(std::move(services));
        app = MakeApp();
        // An object starts on the frame after it is made, so each test begins with one already
        // started.
        Frames(1);
    }

    // Starts a rewarded advert whose result lands in `heard`.
    void ShowRewarded(float wait = 2) {
        app->ShowIncentivizedAdForTag(
            "Wash_Rain", [this](bool rewarded) { heard.push_back(rewarded); }, wait);
        app->SendMessage("callback_didShowAdWithTag");
    }
    void Reward() { app->SendMessage("callback_didCompleteAdWithTag"); }
    void Close() { app->SendMessage("callback_didHideAdWithTag"); }

    FakeAds* ads = nullptr;
    game::QZApplicationImp* app = nullptr;
    std::vector<bool> heard;
};

TEST_F(PublisherImpTest, RewardThenCloseIsHeardAtTheCloseAtOnce) {
    ShowRewarded();
    EXPECT_EQ(ads->shown, (std::vector<std::string>{"rewarded Wash_Rain"}));
    Reward();
    // The reward alone completes nothing; the result is held until the advert closes.
    EXPECT_TRUE(heard.empty());
    Close();
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    // Three seconds outlast the two-second wait, so a second completion from a timer left running
    // would be caught here.
    RunFor(3);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(PublisherImpTest, ARewardOneSecondAfterTheCloseIsHeardAtTheReward) {
    ShowRewarded();
    Close();
    // 60 frames, half of the two-second wait, so the close is still undecided.
    RunFor(1);
    EXPECT_TRUE(heard.empty());
    Reward();
    // A reward inside the wait ends it at once, without waiting for the second that remains.
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    RunFor(3);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(PublisherImpTest, ACloseWithoutRewardIsHeardAsFalseTwoSecondsLater) {
    ShowRewarded();
    Close();
    // 114 frames, just short of the 120 that make two seconds; the next call adds 12, which brings
    // the total to 126 and crosses the limit.
    RunFor(1.9);
    EXPECT_TRUE(heard.empty());
    RunFor(0.2);
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    Reward();  // too late: nobody is listening any more
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(PublisherImpTest, TheWaitRunsInRealTimeEvenWhenTheGameWasPaused) {
    // Stopped before the show, so the close goes back to a scale of 0 and game time never moves.
    // Only a wait measured in real time can end here.
    runtime->clock().SetTimeScale(0);
    ShowRewarded();
    Close();
    EXPECT_EQ(runtime->clock().TimeScale(), 0);
    RunFor(2.1);
    EXPECT_EQ(heard, (std::vector<bool>{false}));
}

TEST_F(PublisherImpTest, AZeroWaitCompletesAtTheClose) {
    ShowRewarded(0);
    // No frame runs between the close and the check, so with a zero wait the result has to arrive
    // inside this call.
    Close();
    EXPECT_EQ(heard, (std::vector<bool>{false}));
}

TEST_F(PublisherImpTest, AnAdvertThatCannotShowIsHeardAsFalseAtOnce) {
    app->ShowIncentivizedAdForTag("Free_Parking", [this](bool rewarded) { heard.push_back(rewarded); });
    // The failure comes as an event of the advert service and not as a callback message. No show,
    // hide or frame is needed for the result to be heard.
    ads->showFailed.Raise("Free_Parking");
    EXPECT_EQ(heard, (std::vector<bool>{false}));
}

TEST_F(PublisherImpTest, ANewRequestReplacesTheOneStillWaiting) {
    std::vector<std::string> order;
    app->ShowIncentivizedAdForTag("A",
                                  [&](bool r) { order.push_back(std::string("A ") + (r ? "yes" : "no")); });
    app->SendMessage("callback_didShowAdWithTag");
    Close();  // A's completion is now two seconds away
    app->ShowIncentivizedAdForTag("B",
                                  [&](bool r) { order.push_back(std::string("B ") + (r ? "yes" : "no")); });
    app->SendMessage("callback_didShowAdWithTag");
    // Runs past the moment when A's wait would have ended. Nothing is heard, so the new request
    // cancelled that wait and A's timer did not complete B by mistake.
    RunFor(2.5);
    EXPECT_TRUE(order.empty());
    Reward();
    Close();
    // A's callback is dropped without being told anything, not even "false".
    EXPECT_EQ(order, (std::vector<std::string>{"B yes"}));
}

TEST_F(PublisherImpTest, InterstitialsCompleteAtOnceWhenTheyCannotShowElseAtTheClose) {
    int completed = 0;
    // When none is ready, the callback runs inside the call and the service is not asked to show
    // anything, so the caller can carry on in the same way in both cases.
    ads->interstitialReady = false;
    app->ShowInterstitialAd([&] { ++completed; });
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(ads->shown.empty());

    ads->interstitialReady = true;
    app->ShowInterstitialAd([&] { ++completed; });
    EXPECT_EQ(ads->shown, (std::vector<std::string>{"interstitial Interstitial"}));
    EXPECT_EQ(completed, 1);
    app->SendMessage("callback_didShowAdWithTag");
    Close();
    EXPECT_EQ(completed, 2);
    // The callback is used up by the first close, so a repeated hide must not run it again.
    Close();
    EXPECT_EQ(completed, 2);

    // The static kind completes in the same way under its own tag. No show notification is sent
    // this time, and the close alone is enough.
    app->ShowStaticInterstitialAd([&] { ++completed; });
    EXPECT_EQ(ads->shown.back(), "interstitial StaticInterstitial");
    Close();
    EXPECT_EQ(completed, 3);
}

TEST_F(PublisherImpTest, AdvertSwitchesBlockWhatTheyShould) {
    struct Case {
        bool adsDisable;
        bool canAdsByRemote;
        bool interstitial;
        bool rewarded;
    };
    // The fake reports both kinds as ready, so the switches alone decide. The remote switch blocks
    // every kind, the no-adverts switch only the two interstitial ones.
    const Case cases[] = {
        {false, true, true, true},
        {true, true, false, true},  // the no-adverts switch leaves rewarded adverts alone
        {false, false, false, false},
        {true, false, false, false},
    };
    for (const Case& c : cases) {
        app->SetAdsDisable(c.adsDisable);
        app->CanAdsByRemote = c.canAdsByRemote;
        EXPECT_EQ(app->IsInterstitialAdAvailable(), c.interstitial);
        EXPECT_EQ(app->IsStaticInterstitialAdAvailable(), c.interstitial);
        EXPECT_EQ(app->IsIncentivizedAdAvailable(), c.rewarded);
    }
    // Both switches are open again below, so only the service's own answer can make this false.
    ads->rewardedReady = false;
    app->SetAdsDisable(false);
    app->CanAdsByRemote = true;
    EXPECT_FALSE(app->IsIncentivizedAdAvailable());
}

TEST_F(PublisherImpTest, TheBannerIsNotShownWhileAdvertsAreDisabled) {
    app->ShowBanner(false);
    EXPECT_TRUE(ads->banner);
    app->HideBanner();
    EXPECT_FALSE(ads->banner);
    // The banner was hidden just above, so if it is still off after the next request, that request
    // did not reach the service.
    app->DisableAds();
    app->ShowBanner(true, "banner");
    EXPECT_FALSE(ads->banner);
}

TEST_F(PublisherImpTest, VibrationIsSilentWhileSwitchedOff) {
    game::DesktopBridge* bridge = game::DesktopPlatform::Bridge();
    app->TapticImpact(game::QZApplication::TapticImpactType::Heavy);
    EXPECT_EQ(bridge->HapticRequests(), 1);
    // The count staying at 1 shows that the switch is checked before the bridge is called. The
    // setting lives in the test's in-memory preferences, so it does not carry over to other tests.
    game::QZApplication::ChangeTapticImpact(false);
    app->TapticImpact(game::QZApplication::TapticImpactType::Light);
    EXPECT_EQ(bridge->HapticRequests(), 1);
}

TEST_F(PublisherImpTest, PurchasesGoThroughTheStoreDialogOnlyWhenAllowed) {
    game::DesktopPurchaseStore* store = game::DesktopPlatform::Store();
    std::vector<std::string> results;
    // Notes only whether a receipt came, so the expected results do not depend on its text.
    auto record = [&](bool ok, const std::string& id, const std::string& receipt) {
        results.push_back((ok ? "ok " : "failed ") + id + (receipt.empty() ? "" : " receipt"));
    };

    app->CanIapByRemote = false;
    app->IapBuy("com.kavro.gearhollow.noads", record);
    // 12 frames for an answer to turn up. A purchase that is blocked remotely opens no dialog and
    // does not call back at all, not even with a failure.
    RunFor(0.2);
    EXPECT_TRUE(store->PendingProduct().empty());
    EXPECT_TRUE(results.empty());

    app->CanIapByRemote = true;
    app->IapBuy("com.kavro.gearhollow.noads", record);
    EXPECT_EQ(store->PendingProduct(), "com.kavro.gearhollow.noads");
    ASSERT_TRUE(store->Confirm());
    // Lets the first result arrive before the next purchase begins.
    RunFor(0.1);
    app->IapBuy("com.kavro.gearhollow.simple.truck", record);
    ASSERT_TRUE(store->Cancel());
    RunFor(0.1);
    EXPECT_EQ(results, (std::vector<std::string>{"ok com.kavro.gearhollow.noads receipt",
                                                 "failed com.kavro.gearhollow.simple.truck"}));
    EXPECT_TRUE(app->IapHasPurchased("com.kavro.gearhollow.noads"));
    EXPECT_FALSE(app->IapHasPurchased("com.kavro.gearhollow.simple.truck"));
    // Buying this product also sets the store's own no-adverts state.
    EXPECT_TRUE(store->IsNoAds());
}

TEST_F(PublisherImpTest, RestoreHandsBackNoListOnlyWhenPurchasesAreAllowed) {
    int calls = 0;
    // The list is a null pointer and not an empty list, so a callback has to check it before
    // reading.
    app->IapRestore([&](const std::vector<std::string>* list) {
        ++calls;
        EXPECT_EQ(list, nullptr);
    });
    app->CanIapByRemote = false;
    // While purchases are switched off the callback is not called, so the count stays at 1.
    app->IapRestore([&](const std::vector<std::string>*) { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(app->IapCanBuy());
}

TEST_F(PublisherImpTest, ThePlatformIsReadyWhenThePublisherSdkSaysSo) {
    // SetUp has run a single frame, far short of the 0.5 s ready delay; the 36 frames that follow
    // go past it.
    EXPECT_FALSE(app->isInitFinish);
    RunFor(0.6);
    EXPECT_TRUE(app->isInitFinish);
    EXPECT_EQ(game::DesktopPlatform::Memory()->Count("GameLaunchTime"), 1u);
}

TEST_F(PublisherImpTest, AnalyticsParametersAreSentToTheBridgeAsAFlatList) {
    EXPECT_EQ(game::QZApplicationPublisherAndroidImp::BridgeParameterText({}), "");
    // Names and values alternate, joined by commas, with numbers written as plain text: time and
    // 42 become "time,42".
    EXPECT_EQ(game::QZApplicationPublisherAndroidImp::BridgeParameterText(
                  {{"productId", std::string("noads")}, {"time", int64_t{42}}}),
              "productId,noads,time,42");
}

TEST_F(PublisherImpTest, LevelReportsNeedWholeNumbers) {
    app->ReportLevelStart("3");
    app->ReportLevelFinish("4");
    app->ReportLevelFail("5", 99);
    // Text that is not a number is logged as such and does not throw.
    app->ReportLevelStart("three");
    EXPECT_TRUE(engine::Log::Contains("level 3 started"));
    EXPECT_TRUE(engine::Log::Contains("level 4 completed"));
    EXPECT_TRUE(engine::Log::Contains("level 5 failed"));
    EXPECT_TRUE(engine::Log::Contains("level 'three' is not a whole number"));
}

// Does not build on the fixture above, whose SetUp already makes the application object: here the
// settings file has to be in place before that.
class PublisherImpRemoteTest : public testsupport::PlatformFixture {};

TEST_F(PublisherImpRemoteTest, RemoteValuesAndSettingsComeFromTheSettingsFile) {
    testsupport::ScratchDir data;
    std::ofstream(data.path() / "remote-settings.json")
        << R"({"values": {"Test0727": "B"}, "settings": {"EnableBanner": true, "CanIapByRemote": false}})";
    settings.dataDir = data.str();
    // SetUp installed the platform before `dataDir` was set, so it has to be installed again for
    // the file to be read.
    Reinstall();
    game::QZApplicationImp* app = MakeApp();
    EXPECT_EQ(app->GetRemoteValueString("Test0727", "A"), "B");
    // A name absent from the file gives the caller's default. In the same way CanAdsByRemote,
    // which the file leaves out, stays true.
    EXPECT_EQ(app->GetRemoteValueString("NoTouchInter", "0"), "0");
    EXPECT_TRUE(app->CanShowBannerRemote);
    EXPECT_FALSE(app->CanIapByRemote);
    EXPECT_TRUE(app->CanAdsByRemote);
}

}  // namespace
