// The facade's callbacks by method name, the advert freeze, the persisted switches and keys, subscription
// expiry and the notification-permission result.

#include "game/platform/QZApplication.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "game/core/DateUtils.h"
#include "game/platform/desktop/MemoryAnalyticsSink.h"
#include "tests/game/platform/PlatformFixture.h"

namespace {

class QZApplicationTest : public testsupport::PlatformFixture {
  protected:
    // No frame runs here, so the object is awake but has not started; the tests see the state it
    // has straight after creation.
    void SetUp() override {
        PlatformFixture::SetUp();
        app = MakeApp();
    }
    game::QZApplicationImp* app = nullptr;
};

TEST_F(QZApplicationTest, TheObjectIsNamedForTheCallbacksAndKeptAcrossScenes) {
    // MakeApp calls the object "App", so the component itself sets this name and moves the object
    // to the persistent scene, before any frame has run.
    EXPECT_EQ(app->gameObject().Name(), "__qzapplication__");
    EXPECT_EQ(app->gameObject().GetScene(), &runtime->PersistentScene());
    EXPECT_EQ(game::QZApplication::Current(), app);
    EXPECT_FALSE(app->isInitFinish);  // until the publisher SDK is ready
    EXPECT_FALSE(app->IsRewardedVideoAvailable);
}

TEST_F(QZApplicationTest, EveryCallbackRaisesItsEvent) {
    struct Case {
        const char* method;
        engine::Event<>* event;
    };
    // These events carry no arguments, even where the message does. Callbacks that pass on a
    // product, a user or a result are covered by tests of their own below.
    const Case cases[] = {
        {"callback_didShowAdWithTag", &app->onDidShowAd},
        {"callback_didHideAdWithTag", &app->onDidHideAd},
        {"callback_didCompleteAdWithTag", &app->onDidCompleteAdRewards},
        {"callback_didFailToCompleteAdWithTag", &app->onDidCompleteAdRewardsFailed},
        {"callback_didClickAdWithTag", &app->onADWasClicked},
        {"callback_bannerWasClicked", &app->onBannerWasClicked},
        {"callback_restoreFailed", &app->onIapRestoreFailed},
        {"callback_restoreFinished", &app->onIapRestoreFinished},
        {"callback_subscription", &app->onIapSubscriptionUpdated},
        {"callback_didInstallShortcut", &app->onInstallShortcutSuccess},
        {"callback_updateProductIdentifiers", &app->onIapProductUpdated},
    };
    for (const Case& c : cases) {
        int raised = 0;
        engine::Connection listen = c.event->Connect([&] { ++raised; });
        EXPECT_TRUE(app->SendMessage(c.method, "arg")) << c.method;
        EXPECT_EQ(raised, 1) << c.method;
    }
    // An unknown method returns false and leaves a log line, so a misspelt name can be noticed by
    // its sender.
    EXPECT_FALSE(app->SendMessage("callback_noSuchThing", ""));
    EXPECT_TRUE(engine::Log::Contains("no callback 'callback_noSuchThing'"));
    // Finds the current application object by itself, for senders that hold no pointer to it.
    EXPECT_TRUE(game::QZApplication::SendToApplication("callback_restoreFinished"));
}

TEST_F(QZApplicationTest, RewardFlagFollowsShowCompleteAndFail) {
    // The flag can be set without a show. The next show clears it, so a reward left from an
    // earlier advert does not count for the new one.
    app->SendMessage("callback_didCompleteAdWithTag");
    EXPECT_TRUE(app->HasGettedADRewards);
    app->SendMessage("callback_didShowAdWithTag");
    EXPECT_FALSE(app->HasGettedADRewards);
    app->SendMessage("callback_didCompleteAdWithTag");
    EXPECT_TRUE(app->HasGettedADRewards);
    app->SendMessage("callback_didFailToCompleteAdWithTag");
    EXPECT_FALSE(app->HasGettedADRewards);
    // Undoes the freeze that the show above put on the clock and the sound.
    app->SendMessage("callback_didHideAdWithTag");
}

TEST_F(QZApplicationTest, AnAdvertFreezesTheGameAndTheHideRestoresWhatWasThere) {
    struct Case {
        float timeScale;
        float listenerVolume;
    };
    // The values other than 1 matter: a half-speed game must return to 0.5, and a listener that
    // was already muted must stay at 0. Restoring fixed defaults would pass only the first case.
    for (const Case c : {Case{1, 1}, Case{0.5f, 1}, Case{1, 0}}) {
        runtime->clock().SetTimeScale(c.timeScale);
        engine::AudioSystem::SetListenerVolume(c.listenerVolume);
        app->SendMessage("callback_didShowAdWithTag");
        EXPECT_EQ(runtime->clock().TimeScale(), 0);
        EXPECT_EQ(engine::AudioSystem::ListenerVolume(), 0);
        // A second show before the hide must not make the frozen state the one to go back to.
        app->SendMessage("callback_didShowAdWithTag");
        app->SendMessage("callback_didHideAdWithTag");
        EXPECT_FLOAT_EQ(runtime->clock().TimeScale(), c.timeScale);
        EXPECT_FLOAT_EQ(engine::AudioSystem::ListenerVolume(), c.listenerVolume);
    }
}

TEST_F(QZApplicationTest, AHideWithoutAShowLeavesTheGameAlone) {
    // An unusual scale, so that a hide which restored a default or a stale saved value would show
    // up.
    runtime->clock().SetTimeScale(0.25f);
    int hidden = 0;
    engine::Connection listen = app->onDidHideAd.Connect([&] { ++hidden; });
    app->SendMessage("callback_didHideAdWithTag");
    EXPECT_FLOAT_EQ(runtime->clock().TimeScale(), 0.25f);
    EXPECT_EQ(hidden, 1);  // callers waiting for a close still hear it
}

TEST_F(QZApplicationTest, SubscriptionIsEffectiveUntilItsExpiry) {
    // The clock holds local time while the expiry is in Unix seconds, so it is converted first. No
    // frame runs in this test, which lets the cases sit a single second either side of now.
    const int64_t now = game::DateUtils::LocalTicksToUnixSeconds(runtime->clock().NowTicks());
    struct Case {
        std::string stored;
        bool effective;
    };
    // The whole text has to be a number: "12abc" is refused and not read as 12. Empty text means
    // no subscription.
    const Case cases[] = {
        {"", false},
        {std::to_string(now + 1), true},
        {std::to_string(now - 1), false},
        {std::to_string(now + 86400), true},
        {"soon", false},
        {"12abc", false},
    };
    for (const Case& c : cases) {
        app->SendMessage("callback_subscription", c.stored);
        // The text is stored as it came, even when it is no number; it is judged only when the
        // subscription is queried.
        EXPECT_EQ(engine::Prefs::GetString("subscriptionExpiredTime"), c.stored);
        EXPECT_EQ(app->IsSubscriptionEffectivity(), c.effective) << "'" << c.stored << "'";
    }
}

TEST_F(QZApplicationTest, ACompletedTransactionStoresTheProductAndNeverLogsTheReceipt) {
    std::vector<std::string> heard;
    engine::Connection listen =
        app->onIapPurchased.Connect([&](bool ok, const std::string& id, const std::string& receipt) {
            heard.push_back((ok ? "ok " : "failed ") + id + " " + receipt);
        });
    // The completion message carries only the receipt. The product comes from this field, so it
    // has to be set before the message arrives.
    app->LastIapProductIdentifier = "com.kavro.gearhollow.noads";
    app->SendMessage("callback_completeTransaction", "SECRET-RECEIPT-TOKEN");
    // A failure reports the same product with an empty receipt, which leaves the trailing space in
    // the expected text. It does not take back the purchase stored just before.
    app->SendMessage("callback_failedTransaction");
    EXPECT_EQ(heard, (std::vector<std::string>{"ok com.kavro.gearhollow.noads SECRET-RECEIPT-TOKEN",
                                               "failed com.kavro.gearhollow.noads "}));
    EXPECT_TRUE(app->IapHasPurchased("com.kavro.gearhollow.noads"));
    EXPECT_FALSE(app->IapHasPurchased("com.kavro.gearhollow.simple.truck"));
    // Listeners get the full receipt, but the log names only the callback. Logging the message
    // argument for this method would break that.
    EXPECT_FALSE(engine::Log::Contains("SECRET-RECEIPT-TOKEN"));
    EXPECT_TRUE(engine::Log::Contains("NAV-callback_completeTransaction"));

    // Without a purchase in progress nothing is stored under an empty key.
    app->LastIapProductIdentifier.clear();
    app->SendMessage("callback_completeTransaction", "r");
    EXPECT_FALSE(engine::Prefs::HasKey(""));
}

TEST_F(QZApplicationTest, ARestoredProductIsStored) {
    std::string restored;
    engine::Connection listen = app->onIapRestored.Connect([&](const std::string& id) { restored = id; });
    // Here the argument is the product id itself, so no purchase has to be in progress.
    app->SendMessage("callback_restoreTransaction", "com.kavro.gearhollow.simple.truck");
    EXPECT_EQ(restored, "com.kavro.gearhollow.simple.truck");
    EXPECT_TRUE(app->IapHasPurchased("com.kavro.gearhollow.simple.truck"));
}

TEST_F(QZApplicationTest, TheNotificationResultIsReportedOncePerInstall) {
    game::MemoryAnalyticsSink* memory = game::DesktopPlatform::Memory();
    // An answer that is neither "1" nor "0" stores nothing, so it does not use up the single
    // report and the real answer after it still counts.
    app->SendMessage("callback_registerNotificationResult", "maybe");
    EXPECT_FALSE(engine::Prefs::HasKey("regRealNotifyResult"));
    app->SendMessage("callback_registerNotificationResult", "1");
    // Ignored, because a result is already stored: the preference stays 1 and the event count
    // stays 1. Reading with a default of -1 tells a stored 0 from no entry.
    app->SendMessage("callback_registerNotificationResult", "0");
    EXPECT_EQ(engine::Prefs::GetInt("regRealNotifyResult", -1), 1);
    ASSERT_EQ(memory->Count("regRealNotifyResult"), 1u);
    const auto* event = memory->Last("regRealNotifyResult");
    ASSERT_TRUE(event->params.has_value());
    // The result is sent as the text "true", not as the 1 that is stored.
    EXPECT_EQ(*event->params, (game::AnalyticsParameters{{"result", std::string("true")}}));

    app->SendMessage("callback_registerNotification_launch");
    ASSERT_EQ(memory->Count("regNotifyLanuch"), 1u);
    // This event has no parameters at all, which is not the same as an empty list.
    EXPECT_FALSE(memory->Last("regNotifyLanuch")->params.has_value());
}

TEST_F(QZApplicationTest, AdvertAndVibrationSwitchesArePersisted) {
    EXPECT_FALSE(app->GetAdsDisable());
    app->DisableAds();
    EXPECT_TRUE(app->GetAdsDisable());
    EXPECT_EQ(engine::Prefs::GetInt("[AdsDisable]"), 1);
    app->SetAdsDisable(false);
    EXPECT_EQ(engine::Prefs::GetInt("[AdsDisable]"), 0);

    // Vibration is on when nothing is stored, since the preferences start out empty in each test.
    EXPECT_TRUE(game::QZApplication::CanTapticImpact());
    game::QZApplication::ChangeTapticImpact(false);
    EXPECT_FALSE(game::QZApplication::CanTapticImpact());
    // The default of -1 shows that the 0 was really written and is not just a missing key.
    EXPECT_EQ(engine::Prefs::GetInt("is_vibrate_on", -1), 0);
}

TEST_F(QZApplicationTest, ShareResultsReachTheShareCallback) {
    std::string result;
    app->mShareCallback = [&](const std::string& r) { result = r; };
    app->SendMessage("callback_socialShareResult", "shared");
    EXPECT_EQ(result, "shared");
    app->mShareCallback = nullptr;
    // With no callback set the message still counts as handled: the return value says that the
    // method is known, not that anyone listened.
    EXPECT_TRUE(app->SendMessage("callback_socialShareResult", "again"));
}

TEST_F(QZApplicationTest, SocialLoginReportsItsResult) {
    std::vector<std::string> heard;
    engine::Connection listen = app->onSocialLogin.Connect(
        [&](bool ok, const std::string& user) { heard.push_back((ok ? "in " : "out ") + user); });
    app->SendMessage("callback_completeSocialLogin", "player-1");
    // The argument is dropped on failure, so listeners get an empty user.
    app->SendMessage("callback_failedSocialLogin", "ignored");
    EXPECT_EQ(heard, (std::vector<std::string>{"in player-1", "out "}));
}

TEST(QZApplicationChannels, NamesReadBackIgnoringCaseAndUnknownNamesAreUnknown) {
    using Channel = game::QZApplication::Channel;
    // Counts up to and including `unknown`, so the channels have to stay numbered without gaps and
    // with `unknown` last; one added after it would go untested.
    for (int i = 0; i <= static_cast<int>(Channel::unknown); ++i) {
        const auto c = static_cast<Channel>(i);
        EXPECT_EQ(game::QZApplication::ParseChannel(game::QZApplication::ChannelName(c)), c);
    }
    EXPECT_EQ(game::QZApplication::ParseChannel("DeskTop"), Channel::desktop);
    // The whole name has to match: text that merely contains a channel name is unknown.
    EXPECT_EQ(game::QZApplication::ParseChannel("../desktop"), Channel::unknown);
    EXPECT_EQ(game::QZApplication::ParseChannel(""), Channel::unknown);
}

}  // namespace
