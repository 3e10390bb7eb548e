// The desktop advert service end to end: overlays with their countdown, skips, the three availability modes,
// and the banner, heard through the application facade as the game hears them.

#include "game/platform/desktop/DesktopAdService.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "game/platform/desktop/DesktopAdOverlay.h"
#include "tests/game/platform/PlatformFixture.h"

namespace {

// Runs the desktop adverts through the application: the tests ask for adverts through app and play
// the viewer's part through ads.
class DesktopAdServiceTest : public testsupport::PlatformFixture {
  protected:
    // The settings are read when the services are made, so they are filled in before Reinstall,
    // and the service and application pointers are fetched after it.
    void Start(game::AdsMode mode) {
        settings.ads = mode;
        settings.rewardedSeconds = 5;
        settings.interstitialSeconds = 3;
        Reinstall();
        ads = game::DesktopPlatform::Ads();
        app = MakeApp();
        RunFor(0.6);  // the publisher SDK is ready
    }
    // Each answer the game gets is added to heard, so its length shows how often the callback ran
    // and its values whether the reward was paid.
    void ShowRewarded(const char* tag = "Wash_Rain") {
        app->ShowIncentivizedAdForTag(tag, [this](bool rewarded) { heard.push_back(rewarded); });
    }

    game::DesktopAdService* ads = nullptr;
    game::QZApplicationImp* app = nullptr;
    std::vector<bool> heard;
};

TEST_F(DesktopAdServiceTest, AWatchedRewardedAdvertPausesTheGameAndPaysAtTheClose) {
    Start(game::AdsMode::Always);
    EXPECT_TRUE(app->IsRewardedVideoAvailable);
    ShowRewarded();
    EXPECT_EQ(ads->Overlay(), nullptr);  // it opens on the next frame, as a real service's does
    Frames(1);
    game::DesktopAdOverlay* overlay = ads->Overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->rewardedAdvert);
    EXPECT_EQ(overlay->tag, "Wash_Rain");
    // The advert stops scaled time as soon as it opens, and no second advert is offered while it
    // is up.
    EXPECT_EQ(runtime->clock().TimeScale(), 0);
    EXPECT_FALSE(app->IsIncentivizedAdAvailable());

    RunFor(5.1);  // the countdown runs in real time, the game stays paused
    EXPECT_TRUE(overlay->watched);
    EXPECT_TRUE(app->HasGettedADRewards);
    // The end of the countdown earns the reward, but the caller hears of it only when the advert
    // is closed.
    EXPECT_TRUE(heard.empty());
    ASSERT_TRUE(ads->Close());
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    EXPECT_EQ(runtime->clock().TimeScale(), 1);
    // Destroyed objects leave the scene at the end of a frame, so one has to pass before the
    // overlay is gone.
    Frames(1);
    EXPECT_EQ(runtime->Find("DesktopAdOverlay"), nullptr);
}

// Skipping one second into the five-second countdown restarts the game at once, but the refusal
// comes later: nothing after 1.9 seconds, false by 2.1.
TEST_F(DesktopAdServiceTest, ClosingBeforeTheCountdownEndsIsASkip) {
    Start(game::AdsMode::Always);
    ShowRewarded();
    Frames(1);
    RunFor(1);
    ASSERT_TRUE(ads->Skip());
    EXPECT_EQ(runtime->clock().TimeScale(), 1);
    RunFor(1.9);
    EXPECT_TRUE(heard.empty());
    RunFor(0.2);
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    EXPECT_FALSE(ads->Close());  // nothing left to close
}

TEST_F(DesktopAdServiceTest, FinishEndsTheCountdownAndCloses) {
    Start(game::AdsMode::Always);
    ShowRewarded();
    Frames(1);
    // Ends the advert without waiting out the five seconds, and the reward is heard before the
    // call returns.
    ASSERT_TRUE(ads->Finish());
    EXPECT_EQ(heard, (std::vector<bool>{true}));
}

// Requests 1 and 3 find an advert, 2 and 4 do not. Asking about availability tells what the next
// request will get without using up a turn, so the extra checks here do not shift the pattern.
TEST_F(DesktopAdServiceTest, FlakyFindsNoAdvertOnEveryOtherRequest) {
    Start(game::AdsMode::Flaky);
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(app->IsIncentivizedAdAvailable());
        ShowRewarded();
        Frames(1);
        ASSERT_NE(ads->Overlay(), nullptr);
        ASSERT_TRUE(ads->Finish());
        EXPECT_FALSE(app->IsIncentivizedAdAvailable());
        EXPECT_FALSE(app->IsRewardedVideoAvailable);
        ShowRewarded();
        Frames(1);
        EXPECT_EQ(ads->Overlay(), nullptr);
        EXPECT_EQ(runtime->clock().TimeScale(), 1);
    }
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false}));
    // The requests that found no advert are counted too.
    EXPECT_EQ(ads->Requests(), 4);
}

TEST_F(DesktopAdServiceTest, NeverHasAnAdvert) {
    Start(game::AdsMode::Never);
    EXPECT_FALSE(app->IsIncentivizedAdAvailable());
    EXPECT_FALSE(app->IsInterstitialAdAvailable());
    EXPECT_FALSE(app->IsRewardedVideoAvailable);
    ShowRewarded();
    Frames(1);
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    int closed = 0;
    app->ShowInterstitialAd([&] { ++closed; });
    // With no advert to show, the completion callback runs inside the call, so a game waiting for
    // it can go on.
    EXPECT_EQ(closed, 1);

    // Changing the mode while running updates the application's availability flag straight away,
    // with no frame in between.
    ads->SetMode(game::AdsMode::Always);
    EXPECT_TRUE(app->IsRewardedVideoAvailable);
}

TEST_F(DesktopAdServiceTest, AnInterstitialCompletesWhenClosed) {
    Start(game::AdsMode::Always);
    int closed = 0;
    app->ShowInterstitialAdForTag("Interstitial", [&] { ++closed; });
    Frames(1);
    game::DesktopAdOverlay* overlay = ads->Overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->rewardedAdvert);
    // The three-second countdown has run out, yet the advert stays up until it is closed, and only
    // then does the callback run.
    RunFor(3.1);
    EXPECT_EQ(closed, 0);
    ads->Close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(app->HasGettedADRewards);
}

TEST_F(DesktopAdServiceTest, OneAdvertAtATime) {
    Start(game::AdsMode::Always);
    ShowRewarded("First");
    ShowRewarded("Second");  // replaces the caller, and finds the service busy
    Frames(1);
    ASSERT_NE(ads->Overlay(), nullptr);
    EXPECT_EQ(ads->Overlay()->tag, "First");
    // The refused second request is not counted.
    EXPECT_EQ(ads->Requests(), 1);
}

TEST_F(DesktopAdServiceTest, TheBannerComesAndGoes) {
    Start(game::AdsMode::Always);
    app->ShowBanner(false);
    // The shown state changes with the call in both directions, while the banner object itself
    // needs a frame to disappear.
    EXPECT_TRUE(ads->IsBannerShown());
    EXPECT_NE(runtime->Find("DesktopBanner"), nullptr);
    app->HideBanner();
    EXPECT_FALSE(ads->IsBannerShown());
    Frames(1);
    EXPECT_EQ(runtime->Find("DesktopBanner"), nullptr);
}

}  // namespace
