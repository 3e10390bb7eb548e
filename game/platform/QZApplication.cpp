#include "game/platform/QZApplication.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <unordered_map>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/RunState.h"
#include "engine/core/Runtime.h"
#include "engine/data/Prefs.h"
#include "game/core/DateUtils.h"
#include "game/core/TansyUtils.h"
#include "game/fx/Sound2D.h"
#include "game/fx/Sound3D.h"
#include "game/platform/IapProductList.h"
#include "game/platform/PlatformServices.h"
#include "game/platform/PublisherSdk.h"

namespace game {

namespace {

// What the facade remembers for one run.
struct QZApplicationRunState {
    engine::Ref<QZApplication> current;
    int tapticImapct = -1;  // -1 until read
};

QZApplicationRunState* Run() {
    return engine::RunState<QZApplicationRunState>::Current();
}

using Callback = void (*)(QZApplication&, const std::string&);

// The callbacks by method name: what the Java side and the publisher adapter may send.
const std::unordered_map<std::string_view, Callback>& Callbacks() {
    static const std::unordered_map<std::string_view, Callback> table = {
        {"callback_didShowAdWithTag",
         [](QZApplication& a, const std::string& s) { a.callback_didShowAdWithTag(s); }},
        {"callback_didHideAdWithTag",
         [](QZApplication& a, const std::string& s) { a.callback_didHideAdWithTag(s); }},
        {"callback_didCompleteAdWithTag",
         [](QZApplication& a, const std::string& s) { a.callback_didCompleteAdWithTag(s); }},
        {"callback_didFailToCompleteAdWithTag",
         [](QZApplication& a, const std::string& s) { a.callback_didFailToCompleteAdWithTag(s); }},
        {"callback_didClickAdWithTag",
         [](QZApplication& a, const std::string& s) { a.callback_didClickAdWithTag(s); }},
        {"callback_bannerWasClicked",
         [](QZApplication& a, const std::string& s) { a.callback_bannerWasClicked(s); }},
        {"callback_completeTransaction",
         [](QZApplication& a, const std::string& s) { a.callback_completeTransaction(s); }},
        {"callback_failedTransaction",
         [](QZApplication& a, const std::string&) { a.callback_failedTransaction(); }},
        {"callback_restoreTransaction",
         [](QZApplication& a, const std::string& s) { a.callback_restoreTransaction(s); }},
        {"callback_restoreFailed", [](QZApplication& a, const std::string&) { a.callback_restoreFailed(); }},
        {"callback_restoreFinished",
         [](QZApplication& a, const std::string&) { a.callback_restoreFinished(); }},
        {"callback_updateProductIdentifiers",
         [](QZApplication& a, const std::string& s) { a.callback_updateProductIdentifiers(s); }},
        {"callback_subscription", [](QZApplication& a, const std::string& s) { a.callback_subscription(s); }},
        {"callback_registerNotificationResult",
         [](QZApplication& a, const std::string& s) { a.callback_registerNotificationResult(s); }},
        {"callback_registerNotification_launch",
         [](QZApplication& a, const std::string&) { a.callback_registerNotification_launch(); }},
        {"callback_completeSocialLogin",
         [](QZApplication& a, const std::string& s) { a.callback_completeSocialLogin(s); }},
        {"callback_failedSocialLogin",
         [](QZApplication& a, const std::string&) { a.callback_failedSocialLogin(); }},
        {"callback_socialShareResult",
         [](QZApplication& a, const std::string& s) { a.callback_socialShareResult(s); }},
        {"callback_didInstallShortcut",
         [](QZApplication& a, const std::string&) { a.callback_didInstallShortcut(); }},
    };
    return table;
}

void Nav(std::string_view name, std::string_view argument) {
    engine::Log::Info("NAV-" + std::string(name) + ":" + std::string(argument));
}

engine::Clock* RunClock() {
    engine::Runtime* rt = engine::Runtime::Current();
    return rt ? &rt->clock() : nullptr;
}

constexpr const char* ChannelNames[] = {"desktop", "kavro",  "bazaar", "harbor",
                                        "lantern", "meadow", "quarry", "unknown"};

}  // namespace

/* TYPES */

std::string QZApplication::ChannelName(Channel channel) {
    const int i = static_cast<int>(channel);
    return i >= 0 && i <= static_cast<int>(Channel::unknown) ? ChannelNames[i] : "unknown";
}

QZApplication::Channel QZApplication::ParseChannel(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (int i = 0; i <= static_cast<int>(Channel::unknown); ++i) {
        if (lower == ChannelNames[i]) return static_cast<Channel>(i);
    }
    return Channel::unknown;
}

QZApplication::QZApplication() = default;
QZApplication::~QZApplication() = default;

/* LIFECYCLE */

void QZApplication::Awake() {
    if (QZApplicationRunState* run = Run()) run->current = this;
    gameObject().SetName(ObjectName);
    TansyUtils::AddMissingComponent<Sound2D>(&gameObject());
    TansyUtils::AddMissingComponent<Sound3D>(&gameObject());
    SyncNetIapProducts();
    PublisherSdk& publisher = PlatformServices::Publisher();
    CanShowBannerRemote = publisher.RemoteSetting("EnableBanner").value_or(false);
    CanIapByRemote = publisher.RemoteSetting("CanIapByRemote").value_or(true);
    CanAdsByRemote = publisher.RemoteSetting("CanAdsByRemote").value_or(true);
    if (engine::Runtime* rt = engine::Runtime::Current()) rt->DontDestroyOnLoad(&gameObject());
    isInitFinish = true;
}

void QZApplication::OnDestroy() {
    if (QZApplicationRunState* run = Run(); run != nullptr && run->current.Get() == this)
        run->current.Reset();
    // The game must not stay frozen and silent when the object dies in the middle of an advert.
    if (advertShowing_) {
        if (engine::Clock* clock = RunClock()) clock->SetTimeScale(saveTimeScale);
        engine::AudioSystem::SetListenerVolume(saveListenerVolume_);
        advertShowing_ = false;
    }
}

QZApplication* QZApplication::Current() {
    const QZApplicationRunState* run = Run();
    return run ? run->current.Get() : nullptr;
}

/* CALLBACKS */

bool QZApplication::SendMessage(std::string_view method, const std::string& argument) {
    const auto& table = Callbacks();
    auto it = table.find(method);
    if (it == table.end()) {
        engine::Log::Warning("QZApplication: no callback '" + std::string(method) + "'");
        return false;
    }
    it->second(*this, argument);
    return true;
}

bool QZApplication::HandleMessage(std::string_view name, std::string_view argument) {
    if (Callbacks().find(name) == Callbacks().end()) return false;
    return SendMessage(name, std::string(argument));
}

bool QZApplication::SendToApplication(std::string_view method, const std::string& argument) {
    QZApplication* app = Current();
    if (app == nullptr) {
        if (engine::Runtime* rt = engine::Runtime::Current()) {
            if (engine::GameObject* go = rt->Find(ObjectName)) app = go->GetComponent<QZApplication>();
        }
    }
    if (app == nullptr) {
        engine::Log::Warning("QZApplication: no application object for " + std::string(method));
        return false;
    }
    return app->SendMessage(method, argument);
}

std::vector<std::string> QZApplication::CallbackNames() {
    std::vector<std::string> names;
    for (const auto& entry : Callbacks())
        names.emplace_back(entry.first);
    std::sort(names.begin(), names.end());
    return names;
}

void QZApplication::callback_didShowAdWithTag(const std::string& tag) {
    Nav("callback_didShowAdWithTag", tag);
    HasGettedADRewards = false;
    // A second show before the hide must not save the frozen state as the one to go back to.
    if (!advertShowing_) {
        advertShowing_ = true;
        if (engine::Clock* clock = RunClock()) saveTimeScale = clock->TimeScale();
        saveListenerVolume_ = engine::AudioSystem::ListenerVolume();
    }
    engine::AudioSystem::SetListenerVolume(0);
    if (engine::Clock* clock = RunClock()) clock->SetTimeScale(0);
    onDidShowAd.Raise();
}

void QZApplication::callback_didHideAdWithTag(const std::string& tag) {
    Nav("callback_didHideAdWithTag", tag);
    // A hide without a show (an advert that failed to open) leaves the game as it is.
    if (advertShowing_) {
        advertShowing_ = false;
        engine::AudioSystem::SetListenerVolume(saveListenerVolume_);
        if (engine::Clock* clock = RunClock()) clock->SetTimeScale(saveTimeScale);
    }
    onDidHideAd.Raise();
}

void QZApplication::callback_didCompleteAdWithTag(const std::string& tag) {
    Nav("callback_didCompleteAdWithTag", tag);
    HasGettedADRewards = true;
    onDidCompleteAdRewards.Raise();
}

void QZApplication::callback_didFailToCompleteAdWithTag(const std::string& tag) {
    Nav("callback_didFailToCompleteAdWithTag", tag);
    HasGettedADRewards = false;
    onDidCompleteAdRewardsFailed.Raise();
}

void QZApplication::callback_didClickAdWithTag(const std::string& tag) {
    Nav("callback_didClickAdWithTag", tag);
    onADWasClicked.Raise();
}

void QZApplication::callback_bannerWasClicked(const std::string& tag) {
    Nav("callback_bannerWasClicked", tag);
    onBannerWasClicked.Raise();
}

void QZApplication::callback_completeTransaction(const std::string& receipt) {
    // The receipt proves the purchase: it is never written to the log.
    Nav("callback_completeTransaction", "receipt of " + std::to_string(receipt.size()) + " bytes");
    if (LastIapProductIdentifier.empty()) {
        engine::Log::Warning("callback_completeTransaction: no purchase in progress; nothing stored");
    } else {
        engine::Prefs::SetInt(LastIapProductIdentifier, 1);
        engine::Prefs::Save();
    }
    onIapPurchased.Raise(true, LastIapProductIdentifier, receipt);
}

void QZApplication::callback_failedTransaction() {
    Nav("callback_failedTransaction", "");
    onIapPurchased.Raise(false, LastIapProductIdentifier, std::string());
}

void QZApplication::callback_restoreTransaction(const std::string& productId) {
    Nav("callback_restoreTransaction", productId);
    if (productId.empty()) {
        engine::Log::Warning("callback_restoreTransaction: no product id");
        return;
    }
    engine::Prefs::SetInt(productId, 1);
    engine::Prefs::Save();
    onIapRestored.Raise(productId);
}

void QZApplication::callback_restoreFailed() {
    Nav("callback_restoreFailed", "");
    onIapRestoreFailed.Raise();
}

void QZApplication::callback_restoreFinished() {
    Nav("callback_restoreFinished", "");
    onIapRestoreFinished.Raise();
}

void QZApplication::callback_updateProductIdentifiers(const std::string& text) {
    IapProductList::ApplyUpdate(IapProductList::ReadDelivered(channel()), text,
                                IapProductList::FetchedPath());
    mIapProdcutDirty = true;
    mIapProdcutMapDirty = true;
    onIapProductUpdated.Raise();
}

void QZApplication::callback_subscription(const std::string& expireDate) {
    engine::Prefs::SetString(SubscriptionKey, expireDate);
    onIapSubscriptionUpdated.Raise();
}

void QZApplication::callback_registerNotificationResult(const std::string& result) {
    if (engine::Prefs::HasKey(NotifyResultKey)) return;
    if (result != "1" && result != "0") return;
    const bool granted = result == "1";
    ReportAnalyticsCustom("regRealNotifyResult", "result", std::string(granted ? "true" : "false"));
    engine::Prefs::SetInt(NotifyResultKey, granted ? 1 : 0);
}

void QZApplication::callback_registerNotification_launch() {
    ReportAnalyticsCustom("regNotifyLanuch");
}

void QZApplication::callback_completeSocialLogin(const std::string& userId) {
    Nav("callback_completeSocialLogin", userId);
    onSocialLogin.Raise(true, userId);
}

void QZApplication::callback_failedSocialLogin() {
    Nav("callback_failedSocialLogin", "");
    onSocialLogin.Raise(false, std::string());
}

void QZApplication::callback_socialShareResult(const std::string& result) {
    if (mShareCallback) mShareCallback(result);
}

void QZApplication::callback_didInstallShortcut() {
    onInstallShortcutSuccess.Raise();
}

/* ADVERTS (defaults: nothing can show) */

std::string QZApplication::GetRemoteValueString(const std::string& /*key*/, const std::string& defaultValue) {
    return defaultValue;
}

void QZApplication::DisableAds() {
    SetAdsDisable(true);
    HideBanner();
}

void QZApplication::ShowBanner(bool /*isTop*/, const std::string& /*tag*/) {}
void QZApplication::ShowBanner(bool isTop) {
    ShowBanner(isTop, "banner");
}
void QZApplication::ShowBannerNoRemote(bool isTop) {
    ShowBanner(isTop, "banner");
}
void QZApplication::HideBanner() {}

void QZApplication::ShowInterstitialAd(std::function<void()> completed) {
    ShowInterstitialAdForTag("Interstitial", std::move(completed));
}
void QZApplication::ShowInterstitialAd() {
    ShowInterstitialAdForTag("Interstitial", nullptr);
}
void QZApplication::ShowInterstitialAdForTag(const std::string& /*tag*/, std::function<void()> completed) {
    if (completed) completed();
}
void QZApplication::ShowInterstitialAdForTag(const std::string& tag) {
    ShowInterstitialAdForTag(tag, nullptr);
}
bool QZApplication::IsInterstitialAdAvailable() {
    return IsInterstitialAdAvailableForTag("Interstitial");
}
bool QZApplication::IsInterstitialAdAvailableForTag(const std::string& /*tag*/) {
    return false;
}

void QZApplication::ShowStaticInterstitialAd(std::function<void()> completed) {
    ShowStaticInterstitialAdForTag("StaticInterstitial", std::move(completed));
}
void QZApplication::ShowStaticInterstitialAd() {
    ShowStaticInterstitialAdForTag("StaticInterstitial", nullptr);
}
void QZApplication::ShowStaticInterstitialAdForTag(const std::string& /*tag*/,
                                                   std::function<void()> completed) {
    if (completed) completed();
}
void QZApplication::ShowStaticInterstitialAdForTag(const std::string& tag) {
    ShowStaticInterstitialAdForTag(tag, nullptr);
}
bool QZApplication::IsStaticInterstitialAdAvailable() {
    return IsStaticInterstitialAdAvailableForTag("StaticInterstitial");
}
bool QZApplication::IsStaticInterstitialAdAvailableForTag(const std::string& /*tag*/) {
    return false;
}

void QZApplication::ShowIncentivizedAd(std::function<void(bool)> completed, float maxWaitingtimeForRewards) {
    ShowIncentivizedAdForTag(std::string(), std::move(completed), maxWaitingtimeForRewards);
}
void QZApplication::ShowIncentivizedAd(std::function<void(bool)> completed) {
    ShowIncentivizedAdForTag(std::string(), std::move(completed), 2);
}
void QZApplication::ShowIncentivizedAdForTag(const std::string& /*tag*/, std::function<void(bool)> completed,
                                             float /*maxWaitingtimeForRewards*/) {
    if (completed) completed(false);
}
void QZApplication::ShowIncentivizedAdForTag(const std::string& tag, std::function<void(bool)> completed) {
    ShowIncentivizedAdForTag(tag, std::move(completed), 2);
}
bool QZApplication::IsIncentivizedAdAvailable() {
    return IsIncentivizedAdAvailableForTag(std::string());
}
bool QZApplication::IsIncentivizedAdAvailableForTag(const std::string& /*tag*/) {
    return false;
}

bool QZApplication::IsNativeAdAvailable() {
    return true;
}
std::string QZApplication::LoadNativeAdInfo() {
    return {};
}
void QZApplication::ClickNativeAd(const std::string& /*adId*/) {}
void QZApplication::ShowGifAds() {}
void QZApplication::HideGifAds() {}

bool QZApplication::GetAdsDisable() const {
    return engine::Prefs::GetInt(AdsDisableKey, 0) != 0;
}

void QZApplication::SetAdsDisable(bool disable) {
    engine::Prefs::SetInt(AdsDisableKey, disable ? 1 : 0);
    engine::Prefs::Save();
}

/* PURCHASES */

void QZApplication::SyncNetIapProducts() {}

void QZApplication::IapBuy(const std::string& productId, PurchaseCallback callback) {
    if (callback) callback(false, productId, std::string());
}

void QZApplication::IapRestore(std::function<void(const std::vector<std::string>*)> callback) {
    if (callback) callback(nullptr);
}

bool QZApplication::IapCanBuy() {
    return false;
}

void QZApplication::CheckSubscriptionStatus() {}

bool QZApplication::IapHasPurchased(const std::string& productId) const {
    return !productId.empty() && engine::Prefs::GetInt(productId, 0) == 1;
}

bool QZApplication::IsSubscriptionEffectivity() const {
    const std::string text = engine::Prefs::GetString(SubscriptionKey, "");
    if (text.empty()) return false;
    int64_t expiry = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), expiry);
    if (ec != std::errc() || end != text.data() + text.size()) {
        engine::Log::Warning("subscriptionExpiredTime '" + text +
                             "' is not a time; the subscription is over");
        return false;
    }
    const engine::Clock* clock = RunClock();
    if (clock == nullptr) return false;
    return DateUtils::UnixSecondsToLocalTicks(expiry) >= clock->NowTicks();
}

void QZApplication::RebuildProductList() {
    mIapProdcuts.clear();
    mIapProdcutDirty = false;
    const auto list =
        IapProductList::Load(IapProductList::ReadDelivered(channel()), IapProductList::FetchedPath());
    if (list) mIapProdcuts = *list;
}

const std::vector<QZApplication::IapProduct>& QZApplication::IapProdcuts() {
    if (mIapProdcutDirty) {
        RebuildProductList();
        mIapProdcutMapDirty = true;
    }
    return mIapProdcuts;
}

const std::map<std::string, QZApplication::IapProduct>& QZApplication::IapProdcutsMap() {
    const auto& list = IapProdcuts();
    if (mIapProdcutMapDirty) {
        mIapProdcutsMap.clear();
        for (const IapProduct& p : list)
            mIapProdcutsMap.emplace(p.productId, p);
        mIapProdcutMapDirty = false;
    }
    return mIapProdcutsMap;
}

/* ANALYTICS (defaults: nothing is sent) */

void QZApplication::AnalyticsCustom(const std::string& /*eventName*/,
                                    const AnalyticsParameters& /*parameters*/) {}
void QZApplication::AnalyticsCustom(const std::string& eventName, const std::string& key,
                                    const AnalyticsValue& value) {
    AnalyticsCustom(eventName, AnalyticsParameters{{key, value}});
}
void QZApplication::AnalyticsCustom(const std::string& /*eventName*/) {}
void QZApplication::AnalyticsCustomSingleParam(const std::string& /*eventName*/,
                                               const std::string& /*parameter*/) {}
void QZApplication::ReportLevelStart(const std::string& /*level*/) {}
void QZApplication::ReportLevelFail(const std::string& /*level*/) {}
void QZApplication::ReportLevelFail(const std::string& level, int64_t /*score*/) {
    ReportLevelFail(level);
}
void QZApplication::ReportLevelFinish(const std::string& /*level*/) {}
void QZApplication::ReportLevelFinish(const std::string& level, int64_t /*score*/) {
    ReportLevelFinish(level);
}
void QZApplication::ReportUserLevel(int /*level*/) {}
void QZApplication::TrackEvent(const std::string& /*eventName*/) {}

// The engine has no analytics service of its own: the platform's analytics services hear every event
// through AnalyticsCustom.
void QZApplication::ReportAnalyticsCustom(const std::string& eventName,
                                          const AnalyticsParameters& parameters) {
    AnalyticsCustom(eventName, parameters);
}
void QZApplication::ReportAnalyticsCustom(const std::string& eventName, const std::string& key,
                                          const AnalyticsValue& value) {
    AnalyticsCustom(eventName, key, value);
}
void QZApplication::ReportAnalyticsCustom(const std::string& eventName) {
    AnalyticsCustom(eventName);
}

/* DEVICE */

void QZApplication::RegisterLocalNotification() {}
void QZApplication::AddLocalNotification(const std::string& /*text*/, float /*seconds*/) {}
void QZApplication::ClearAllLocalNotifications() {}
void QZApplication::SendEmail(const std::string& /*subject*/, const std::string& /*recipients*/,
                              const std::string& /*body*/) {}
void QZApplication::QuitApp() {}
void QZApplication::RateByUrl() {}
void QZApplication::RateInGame() {}
bool QZApplication::CanRateInGame() {
    return false;
}
void QZApplication::TapticImpact(TapticImpactType /*type*/) {}
QZApplication::Channel QZApplication::channel() {
    return Channel::unknown;
}
std::string QZApplication::udid() {
    return {};
}
int QZApplication::GetSystemVersion() {
    return -1;
}

bool QZApplication::CanTapticImpact() {
    QZApplicationRunState* run = Run();
    if (run == nullptr) return engine::Prefs::GetInt(VibrateKey, 1) == 1;
    if (run->tapticImapct == -1) run->tapticImapct = engine::Prefs::GetInt(VibrateKey, 1);
    return run->tapticImapct == 1;
}

void QZApplication::ChangeTapticImpact(bool enable) {
    if (QZApplicationRunState* run = Run()) run->tapticImapct = enable ? 1 : 0;
    engine::Prefs::SetInt(VibrateKey, enable ? 1 : 0);
}

/* SOCIAL */

void QZApplication::Share(const std::string& /*text*/, const std::string& /*imagePath*/) {}
void QZApplication::SocialShareText(const std::string& /*text*/,
                                    std::function<void(const std::string&)> callback) {
    mShareCallback = std::move(callback);
}
void QZApplication::SocialShareImage(const std::string& /*hashTag*/, const std::string& /*imagePath*/,
                                     std::function<void(const std::string&)> callback) {
    mShareCallback = std::move(callback);
}
// Desktop has no game-services user to sign in.
void QZApplication::Login() {}
bool QZApplication::leaderboardSupported() {
    return false;
}
bool QZApplication::ReportScoreToLeaderboard(int64_t /*score*/, const std::string& /*board*/) {
    return false;
}
bool QZApplication::ShowLeaderboard() {
    return false;
}
bool QZApplication::ShowAchievements() {
    return false;
}
bool QZApplication::ReportAchievement(int64_t /*score*/, const std::string& /*board*/) {
    return false;
}
bool QZApplication::IsNeedShowMoreGame() {
    return false;
}
void QZApplication::MoreGameClick() {}
bool QZApplication::IsInstallShortcut() {
    return true;
}
void QZApplication::InstallShortcut() {}
void QZApplication::OnMiniMoreGameClick(const std::string& url) {
    engine::Log::Info("OnMiniMoreGameClick:" + url);
}

/* SETTINGS */

bool QZApplication::IsNeedShowPrivacy() {
    return false;
}
bool QZApplication::IsNeedShowFeedBack() {
    return false;
}
void QZApplication::ShowPrivacy(PrivacyType /*privacyType*/) {}
bool QZApplication::IsNeedShowLogout() {
    return false;
}
void QZApplication::ShowLogout() {}
bool QZApplication::IsNeedShowAntiAddiction() {
    return false;
}
void QZApplication::ShowAntiAddction() {}

void QZApplication::Reflect(engine::TypeBuilder<QZApplication>& type) {
    type.Abstract()
        .Field("HasGettedADRewards", &QZApplication::HasGettedADRewards)
        .Field("CanIapByRemote", &QZApplication::CanIapByRemote)
        .Field("CanAdsByRemote", &QZApplication::CanAdsByRemote)
        .Field("CanShowBannerRemote", &QZApplication::CanShowBannerRemote)
        .Field("LastIapProductIdentifier", &QZApplication::LastIapProductIdentifier)
        .Field("isInitFinish", &QZApplication::isInitFinish)
        .Field("IsRewardedVideoAvailable", &QZApplication::IsRewardedVideoAvailable)
        .Field("saveTimeScale", &QZApplication::saveTimeScale);
}

}  // namespace game
