#pragma once
// The game's one doorway to the phone and its services: adverts, purchases, analytics, remote values,
// notifications, vibration, rating, sharing, leaderboards, privacy pages, quitting. Every service is a
// virtual operation with a default here; an implementation (QZApplicationPublisherAndroidImp) fills in what
// its platform supports. The platform answers through callbacks by method name on the application object,
// which is therefore named "__qzapplication__" (SendMessage; the table is in the .cpp).
//
// Index: [TYPES] [LIFECYCLE] [CALLBACKS] [ADVERTS] [PURCHASES] [ANALYTICS] [DEVICE] [SOCIAL] [SETTINGS]

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ReflectFwd.h"
#include "game/platform/PlatformTypes.h"

namespace game {

class QZApplication : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<QZApplication>& type);
    /* [TYPES] */
    /// One product of the store's product list.
    struct IapProduct {
        std::string price;
        std::string title;
        std::string productId;
        std::string description;
        bool operator==(const IapProduct&) const = default;
    };
    enum class TapticImpactType { Light = 0, Medium = 1, Heavy = 2 };
    enum class PrivacyType { Privacy = 1, Rules = 2, Feedback = 3 };
    /// The distribution channel the Java side reports; the name picks the delivered product list.
    enum class Channel {
        desktop = 0,
        kavro = 1,
        bazaar = 2,
        harbor = 3,
        lantern = 4,
        meadow = 5,
        quarry = 6,
        unknown = 7
    };
    /// The channel's name ("desktop"); "unknown" for values outside the list.
    static std::string ChannelName(Channel channel);
    /// The channel named `name`, ignoring letter case; unknown when it names none.
    static Channel ParseChannel(std::string_view name);

    /// The object name the platform's callbacks are sent to.
    static constexpr const char* ObjectName = "__qzapplication__";

    QZApplication();
    ~QZApplication() override;

    /* [LIFECYCLE] (the on-creation, before-first-frame and per-frame steps) */
    /// Names the object, adds the sound players, syncs the product list, reads the remote settings, keeps
    /// the object across scene changes and sets isInitFinish.
    void Awake() override;
    void OnDestroy() override;

    /// The current run's live application object, none when there is none.
    static QZApplication* Current();

    /* [CALLBACKS] */
    /// Runs the callback named `method` with its one argument; false (logged) for a name that is not a
    /// callback. Used by the Java side and the publisher adapter.
    bool SendMessage(std::string_view method, const std::string& argument = {});
    bool HandleMessage(std::string_view name, std::string_view argument) override;
    /// SendMessage on the live application object; false (logged) when there is none.
    static bool SendToApplication(std::string_view method, const std::string& argument = {});
    /// The names of every callback.
    static std::vector<std::string> CallbackNames();

    void callback_didShowAdWithTag(const std::string& tag);
    void callback_didHideAdWithTag(const std::string& tag);
    void callback_didCompleteAdWithTag(const std::string& tag);
    void callback_didFailToCompleteAdWithTag(const std::string& tag);
    void callback_didClickAdWithTag(const std::string& tag);
    void callback_bannerWasClicked(const std::string& tag);
    void callback_completeTransaction(const std::string& receipt);
    void callback_failedTransaction();
    void callback_restoreTransaction(const std::string& productId);
    void callback_restoreFailed();
    void callback_restoreFinished();
    void callback_updateProductIdentifiers(const std::string& text);
    void callback_subscription(const std::string& expireDate);
    void callback_registerNotificationResult(const std::string& result);
    void callback_registerNotification_launch();
    void callback_completeSocialLogin(const std::string& userId);
    void callback_failedSocialLogin();
    void callback_socialShareResult(const std::string& result);
    void callback_didInstallShortcut();

    /* [ADVERTS] */
    virtual std::string GetRemoteValueString(const std::string& key, const std::string& defaultValue);
    /// Stores "[AdsDisable]" = 1, saves and hides the banner.
    virtual void DisableAds();
    virtual void ShowBanner(bool isTop, const std::string& tag);
    virtual void ShowBanner(bool isTop);
    virtual void ShowBannerNoRemote(bool isTop);
    virtual void HideBanner();
    /// The interstitial operations call `completed` at once when they cannot show (the default).
    virtual void ShowInterstitialAd(std::function<void()> completed);
    virtual void ShowInterstitialAd();
    virtual void ShowInterstitialAdForTag(const std::string& tag, std::function<void()> completed);
    virtual void ShowInterstitialAdForTag(const std::string& tag);
    virtual bool IsInterstitialAdAvailable();
    virtual bool IsInterstitialAdAvailableForTag(const std::string& tag);
    virtual void ShowStaticInterstitialAd(std::function<void()> completed);
    virtual void ShowStaticInterstitialAd();
    virtual void ShowStaticInterstitialAdForTag(const std::string& tag, std::function<void()> completed);
    virtual void ShowStaticInterstitialAdForTag(const std::string& tag);
    virtual bool IsStaticInterstitialAdAvailable();
    virtual bool IsStaticInterstitialAdAvailableForTag(const std::string& tag);
    /// The rewarded operations call `completed` exactly once with whether the reward was earned; the default
    /// calls it at once with false.
    virtual void ShowIncentivizedAd(std::function<void(bool)> completed, float maxWaitingtimeForRewards);
    virtual void ShowIncentivizedAd(std::function<void(bool)> completed);
    virtual void ShowIncentivizedAdForTag(const std::string& tag, std::function<void(bool)> completed,
                                          float maxWaitingtimeForRewards);
    virtual void ShowIncentivizedAdForTag(const std::string& tag, std::function<void(bool)> completed);
    virtual bool IsIncentivizedAdAvailable();
    virtual bool IsIncentivizedAdAvailableForTag(const std::string& tag);
    virtual bool IsNativeAdAvailable();
    virtual std::string LoadNativeAdInfo();
    virtual void ClickNativeAd(const std::string& adId);
    virtual void ShowGifAds();
    virtual void HideGifAds();

    /// "[AdsDisable]" is not 0.
    bool GetAdsDisable() const;
    /// Stores "[AdsDisable]" and saves.
    void SetAdsDisable(bool disable);

    /* [PURCHASES] */
    using PurchaseCallback =
        std::function<void(bool success, const std::string& productId, const std::string& receipt)>;
    virtual void SyncNetIapProducts();
    virtual void IapBuy(const std::string& productId, PurchaseCallback callback);
    /// Calls `callback` with the restored ids, or with null when the platform restores elsewhere.
    virtual void IapRestore(std::function<void(const std::vector<std::string>*)> callback);
    virtual bool IapCanBuy();
    virtual void CheckSubscriptionStatus();
    /// The stored int under `productId` is 1.
    bool IapHasPurchased(const std::string& productId) const;
    /// A subscription expiry is stored and it is not earlier than now.
    bool IsSubscriptionEffectivity() const;
    /// The product list (see the .cpp for how a fetched list is checked against the delivered one).
    const std::vector<IapProduct>& IapProdcuts();
    /// The product list by product id.
    const std::map<std::string, IapProduct>& IapProdcutsMap();

    /* [ANALYTICS] */
    virtual void AnalyticsCustom(const std::string& eventName, const AnalyticsParameters& parameters);
    virtual void AnalyticsCustom(const std::string& eventName, const std::string& key,
                                 const AnalyticsValue& value);
    virtual void AnalyticsCustom(const std::string& eventName);
    virtual void AnalyticsCustomSingleParam(const std::string& eventName, const std::string& parameter);
    virtual void ReportLevelStart(const std::string& level);
    virtual void ReportLevelFail(const std::string& level);
    virtual void ReportLevelFail(const std::string& level, int64_t score);
    virtual void ReportLevelFinish(const std::string& level);
    virtual void ReportLevelFinish(const std::string& level, int64_t score);
    virtual void ReportUserLevel(int level);
    virtual void TrackEvent(const std::string& eventName);
    /// Sends a custom event to the analytics services (through AnalyticsCustom).
    void ReportAnalyticsCustom(const std::string& eventName, const AnalyticsParameters& parameters);
    void ReportAnalyticsCustom(const std::string& eventName, const std::string& key,
                               const AnalyticsValue& value);
    void ReportAnalyticsCustom(const std::string& eventName);

    /* [DEVICE] */
    virtual void RegisterLocalNotification();
    virtual void AddLocalNotification(const std::string& text, float seconds);
    virtual void ClearAllLocalNotifications();
    virtual void SendEmail(const std::string& subject, const std::string& recipients,
                           const std::string& body);
    virtual void QuitApp();
    virtual void RateByUrl();
    virtual void RateInGame();
    virtual bool CanRateInGame();
    virtual void TapticImpact(TapticImpactType type);
    virtual Channel channel();
    virtual std::string udid();
    /// The Android SDK level, -1 when not reported.
    virtual int GetSystemVersion();
    /// "is_vibrate_on" (default 1) is 1; read once a run and cached for it.
    static bool CanTapticImpact();
    /// Stores the vibration switch and updates the cache.
    static void ChangeTapticImpact(bool enable);

    /* [SOCIAL] */
    virtual void Share(const std::string& text, const std::string& imagePath);
    void Share(const std::string& imagePath) { Share(std::string(), imagePath); }
    virtual void SocialShareText(const std::string& text, std::function<void(const std::string&)> callback);
    virtual void SocialShareImage(const std::string& hashTag, const std::string& imagePath,
                                  std::function<void(const std::string&)> callback);
    virtual void Login();
    virtual bool leaderboardSupported();
    virtual bool ReportScoreToLeaderboard(int64_t score, const std::string& board);
    virtual bool ShowLeaderboard();
    virtual bool ShowAchievements();
    virtual bool ReportAchievement(int64_t score, const std::string& board);
    virtual bool IsNeedShowMoreGame();
    virtual void MoreGameClick();
    virtual bool IsInstallShortcut();
    virtual void InstallShortcut();
    virtual void OnMiniMoreGameClick(const std::string& url);

    /* [SETTINGS] */
    virtual bool IsNeedShowPrivacy();
    virtual bool IsNeedShowFeedBack();
    virtual void ShowPrivacy(PrivacyType privacyType);
    virtual bool IsNeedShowLogout();
    virtual void ShowLogout();
    virtual bool IsNeedShowAntiAddiction();
    virtual void ShowAntiAddction();

    /* EVENTS */
    engine::Event<> onBannerWasClicked;
    engine::Event<> onADWasClicked;
    engine::Event<> onDidShowAd;
    engine::Event<> onDidHideAd;
    engine::Event<> onDidCompleteAdRewards;
    engine::Event<> onDidCompleteAdRewardsFailed;
    engine::Event<bool, const std::string&, const std::string&> onIapPurchased;
    engine::Event<const std::string&> onIapRestored;
    engine::Event<> onIapRestoreFailed;
    engine::Event<> onIapRestoreFinished;
    engine::Event<> onIapProductUpdated;
    engine::Event<> onIapSubscriptionUpdated;
    engine::Event<bool, const std::string&> onSocialLogin;
    engine::Event<> onInstallShortcutSuccess;

    /* FIELDS */
    /// The last rewarded advert earned its reward.
    bool HasGettedADRewards = false;
    bool CanIapByRemote = true;
    bool CanAdsByRemote = true;
    bool CanShowBannerRemote = false;
    /// The product of the purchase in progress.
    std::string LastIapProductIdentifier;
    /// The platform is ready (the start-up waits for it).
    bool isInitFinish = false;
    /// A rewarded advert is loaded.
    bool IsRewardedVideoAvailable = true;
    /// Hears the result of a social share.
    std::function<void(const std::string&)> mShareCallback;
    /// The game's time scale saved while a full-screen advert shows.
    float saveTimeScale = 1;

    /* PERSISTED KEYS */
    static constexpr const char* AdsDisableKey = "[AdsDisable]";
    static constexpr const char* VibrateKey = "is_vibrate_on";
    static constexpr const char* SubscriptionKey = "subscriptionExpiredTime";
    static constexpr const char* NotifyResultKey = "regRealNotifyResult";

  protected:
    /// True between a didShow and its didHide.
    bool IsAdvertShowing() const { return advertShowing_; }

  private:
    void RebuildProductList();

    std::vector<IapProduct> mIapProdcuts;
    std::map<std::string, IapProduct> mIapProdcutsMap;
    bool mIapProdcutDirty = true;
    bool mIapProdcutMapDirty = true;
    bool advertShowing_ = false;
    float saveListenerVolume_ = 1;  // the listener volume saved with saveTimeScale
};

}  // namespace game
