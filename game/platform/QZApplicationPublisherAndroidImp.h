#pragma once
// The facade on the publisher SDK, the ad-mediation service and the Android bridge: what the game's
// application object really does. It opens the bridge on creation, waits for the SDK (or a 10-second
// time-out) before the platform counts as ready, and turns the SDK's advert notifications into exactly one
// completion per advert for the caller.

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/ReflectFwd.h"
#include "engine/core/Scheduler.h"
#include "game/platform/QZApplication.h"

namespace game {

class UBridge;

class QZApplicationPublisherAndroidImp : public QZApplication {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<QZApplicationPublisherAndroidImp>& type);
    /// Seconds after creation at which the platform counts as ready even if the SDK never said so.
    static constexpr float InitTimeoutSeconds = 10;
    /// Seconds a rewarded advert's result may come after the advert has closed (the short forms' wait).
    static constexpr float DefaultRewardWaitSeconds = 2;

    /* LIFECYCLE */
    /// Opens the bridge, runs the facade's step, then clears isInitFinish until the SDK is ready.
    void Awake() override;
    /// Starts the publisher SDK.
    void Start() override;

    // The facade's other overloads stay visible beside the ones overridden here.
    using QZApplication::AnalyticsCustom;
    using QZApplication::ReportLevelFail;
    using QZApplication::ReportLevelFinish;
    using QZApplication::Share;
    using QZApplication::ShowBanner;
    using QZApplication::ShowIncentivizedAd;
    using QZApplication::ShowIncentivizedAdForTag;
    using QZApplication::ShowInterstitialAd;
    using QZApplication::ShowInterstitialAdForTag;
    using QZApplication::ShowStaticInterstitialAd;
    using QZApplication::ShowStaticInterstitialAdForTag;

    /* ADVERTS */
    std::string GetRemoteValueString(const std::string& key, const std::string& defaultValue) override;
    void ShowBanner(bool isTop, const std::string& tag) override;
    void HideBanner() override;
    bool IsInterstitialAdAvailableForTag(const std::string& tag) override;
    /// Calls `completed` at once when no interstitial can show, else when it has closed.
    void ShowInterstitialAdForTag(const std::string& tag, std::function<void()> completed) override;
    bool IsStaticInterstitialAdAvailableForTag(const std::string& tag) override;
    void ShowStaticInterstitialAdForTag(const std::string& tag, std::function<void()> completed) override;
    bool IsIncentivizedAdAvailableForTag(const std::string& tag) override;
    /// Calls `completed` exactly once: with true as soon as both the close and the reward have been heard,
    /// with false `maxWaitingtimeForRewards` seconds (real time) after a close that brought no reward.
    void ShowIncentivizedAdForTag(const std::string& tag, std::function<void(bool)> completed,
                                  float maxWaitingtimeForRewards) override;
    bool IsNativeAdAvailable() override;
    std::string LoadNativeAdInfo() override;
    void ClickNativeAd(const std::string& adId) override;

    /* PURCHASES */
    void SyncNetIapProducts() override;
    /// Nothing when purchases are off by remote setting; else asks the store and calls `callback` once.
    void IapBuy(const std::string& productId, PurchaseCallback callback) override;
    void IapRestore(std::function<void(const std::vector<std::string>*)> callback) override;
    bool IapCanBuy() override;
    void CheckSubscriptionStatus() override;

    /* ANALYTICS */
    void AnalyticsCustom(const std::string& eventName, const AnalyticsParameters& parameters) override;
    void AnalyticsCustom(const std::string& eventName) override;
    void AnalyticsCustomSingleParam(const std::string& eventName, const std::string& parameter) override;
    void ReportLevelStart(const std::string& level) override;
    void ReportLevelFail(const std::string& level) override;
    void ReportLevelFinish(const std::string& level) override;

    /* DEVICE AND SOCIAL */
    void RegisterLocalNotification() override;
    void AddLocalNotification(const std::string& text, float seconds) override;
    void ClearAllLocalNotifications() override;
    void SendEmail(const std::string& subject, const std::string& recipients,
                   const std::string& body) override;
    void QuitApp() override;
    void RateByUrl() override;
    void RateInGame() override;
    bool CanRateInGame() override;
    /// Nothing while vibration is switched off.
    void TapticImpact(TapticImpactType type) override;
    Channel channel() override;
    std::string udid() override;
    int GetSystemVersion() override;
    void Share(const std::string& text, const std::string& imagePath) override;
    void SocialShareText(const std::string& text, std::function<void(const std::string&)> callback) override;
    void SocialShareImage(const std::string& hashTag, const std::string& imagePath,
                          std::function<void(const std::string&)> callback) override;
    void Login() override;
    bool leaderboardSupported() override;
    bool ReportScoreToLeaderboard(int64_t score, const std::string& board) override;
    bool ShowLeaderboard() override;
    bool ShowAchievements() override;
    bool ReportAchievement(int64_t score, const std::string& board) override;
    bool IsNeedShowMoreGame() override;
    void MoreGameClick() override;
    bool IsNeedShowFeedBack() override;
    bool IsNeedShowPrivacy() override;
    void ShowPrivacy(PrivacyType privacyType) override;

    /// The "key,value,key,value" text the bridge's "AnalyticsCustom" takes.
    static std::string BridgeParameterText(const AnalyticsParameters& parameters);

  private:
    UBridge& Bridge();
    void OnInterstitialClosed();
    void OnStaticInterstitialClosed();
    void OnRewardedClosed();
    void OnRewardedResult();
    void CompleteRewarded();

    std::function<void()> _lastCompleteInterstitialAdCallback;
    std::function<void()> _lastCompleteStaticInterstitialAdCallback;
    float _DelayCompleted = 0;
    std::function<void(bool)> _lastCompleteIncentivizedADCallback;
    PurchaseCallback _purchasedCallback;

    engine::Connection interstitialClose_;
    engine::Connection staticInterstitialClose_;
    engine::Connection rewardedClose_;
    engine::Connection rewardedDone_;
    engine::Connection rewardedFailed_;
    engine::Connection purchaseResult_;
    engine::TaskId rewardedCompletion_ = 0;
    engine::TaskId initTimeout_ = 0;
};

}  // namespace game
