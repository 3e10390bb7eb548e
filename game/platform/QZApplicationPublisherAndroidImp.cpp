/*
 * Carries out the application's requests on Android by passing them to the Java bridge, the
 * publisher SDK, its manager or the advert service. Requests go out as calls, while advert and
 * purchase results come back later through the events inherited from QZApplication. Each request
 * that waits for an answer stores its callback and connects to the event before it is sent, then
 * disconnects and clears the callback when the answer arrives. Full-screen adverts of every kind
 * listen to the same onDidHideAd event, which carries no tag. Start-up begins with Awake, which
 * arms a time limit, and continues in Start, which initialises the SDK.
 */
#include "game/platform/QZApplicationPublisherAndroidImp.h"

#include <charconv>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/data/Prefs.h"
#include "game/platform/AdService.h"
#include "game/platform/PlatformServices.h"
#include "game/platform/PublisherSdk.h"
#include "game/platform/PublisherSdkManager.h"
#include "game/platform/QZAnalyticsCustom.h"
#include "game/platform/UBridge.h"

namespace game {

namespace {

// Accepts a level only when the whole text is one number that fits T. "12" gives 12 and "-3" gives
// -3, while "12a" stops early and "+5", " 5" or an empty text fail at once. "3000000000" is out of
// range for a 32-bit int but fits int64_t. A rejected level is logged under the name in `what` and
// yields nullopt, so the caller reports nothing.
template <typename T>
std::optional<T> ParseLevel(const std::string& text, const char* what) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars succeeds on a leading number, so the end pointer must also be compared to catch
    // trailing characters.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        engine::Log::Warning(std::string(what) + ": level '" + text +
                             "' is not a whole number; not reported");
        return std::nullopt;
    }
    return value;
}

// Looks the manager up on every request, because it may be gone by then. The result can be null,
// already logged, so callers test it before use.
PublisherSdkManager* Manager() {
    PublisherSdkManager* manager = PublisherSdkManager::Instance();
    if (manager == nullptr) engine::Log::Warning("PublisherSdkManager is gone; the request is dropped");
    return manager;
}

}  // namespace

// The bridge belongs to PlatformServices; nothing here keeps a reference to it between calls.
UBridge& QZApplicationPublisherAndroidImp::Bridge() {
    return PlatformServices::Bridge();
}

/* LIFECYCLE */

void QZApplicationPublisherAndroidImp::Awake() {
    // The bridge implementation hands the Java side the current activity itself.
    Bridge().Call("Start");
    // The base step sets isInitFinish, so the two resets must come after it. In the other order
    // the start-up would not wait for the platform.
    QZApplication::Awake();
    isInitFinish = false;
    IsRewardedVideoAvailable = false;
    if (engine::Runtime* rt = engine::Runtime::Current()) {
        // Upper limit on the wait: after InitTimeoutSeconds the game is marked ready whatever the
        // platform has said. The message is logged only if nothing else set the flag first, and
        // setting it a second time changes nothing. Without a current runtime no limit is armed.
        initTimeout_ = rt->scheduler().Delay(this, InitTimeoutSeconds, [this] {
            initTimeout_ = 0;
            if (!isInitFinish)
                engine::Log::Info("The platform did not report ready in time; starting anyway");
            isInitFinish = true;
        });
    }
}

// Runs after Awake, so the time limit is already counting while the SDK initialises.
void QZApplicationPublisherAndroidImp::Start() {
    QZApplication::Start();
    if (PublisherSdkManager* manager = Manager()) manager->InitSDK();
}

/* ADVERTS */

std::string QZApplicationPublisherAndroidImp::GetRemoteValueString(const std::string& key,
                                                                   const std::string& defaultValue) {
    // The default replaces only a missing value; a remote value that is present but empty is
    // returned as it is.
    return PlatformServices::Publisher().RemoteValue(key).value_or(defaultValue);
}

// Position and tag have no effect here. The advert switch is checked first, so a player with
// adverts disabled never causes a banner request from this method.
void QZApplicationPublisherAndroidImp::ShowBanner(bool /*isTop*/, const std::string& /*tag*/) {
    if (GetAdsDisable()) return;
    engine::Log::Info("ShowBanner");
    if (PublisherSdkManager* manager = Manager()) manager->ShowBanner();
}

// Does not look at the advert switch, so a banner already on screen can still be removed after the
// switch has been stored. The banner is destroyed rather than hidden.
void QZApplicationPublisherAndroidImp::HideBanner() {
    engine::Log::Info("HideBanner");
    PlatformServices::Ads().DestroyBanner();
}

// Three conditions must hold: adverts not disabled by the player, adverts allowed by
// CanAdsByRemote, and an interstitial loaded. The tag does not matter, so the answer is the same
// for every placement.
bool QZApplicationPublisherAndroidImp::IsInterstitialAdAvailableForTag(const std::string& /*tag*/) {
    if (GetAdsDisable() || !CanAdsByRemote) return false;
    return PlatformServices::Ads().IsInterstitialReady();
}

// When no advert can show, `completed` runs before this returns, so callers must be ready for it
// to be called synchronously. Otherwise it waits for onDidHideAd.
void QZApplicationPublisherAndroidImp::ShowInterstitialAdForTag(const std::string& tag,
                                                                std::function<void()> completed) {
    if (!IsInterstitialAdAvailableForTag(tag)) {
        if (completed) completed();
        return;
    }
    // Connected and stored before the show request, so that a close reported early still finds its
    // callback.
    interstitialClose_ = onDidHideAd.Connect([this] { OnInterstitialClosed(); });
    _lastCompleteInterstitialAdCallback = std::move(completed);
    if (PublisherSdkManager* manager = Manager()) manager->ShowInterstitialAd(tag);
}

// Ends one interstitial. The connection is dropped first, because later hides belong to other
// adverts. The callback is moved to a local and the member cleared before the call, so the
// callback may itself request another interstitial without its new callback being wiped
// afterwards.
void QZApplicationPublisherAndroidImp::OnInterstitialClosed() {
    interstitialClose_.Disconnect();
    auto callback = std::move(_lastCompleteInterstitialAdCallback);
    _lastCompleteInterstitialAdCallback = nullptr;
    if (callback) callback();
}

// Static interstitials have no stock of their own here: they share the readiness check and the
// manager call of the ordinary ones.
bool QZApplicationPublisherAndroidImp::IsStaticInterstitialAdAvailableForTag(const std::string& tag) {
    return IsInterstitialAdAvailableForTag(tag);
}

// Follows the same path as ShowInterstitialAdForTag but with its own connection and callback, so
// the two kinds do not overwrite each other's stored state.
void QZApplicationPublisherAndroidImp::ShowStaticInterstitialAdForTag(const std::string& tag,
                                                                      std::function<void()> completed) {
    if (!IsStaticInterstitialAdAvailableForTag(tag)) {
        if (completed) completed();
        return;
    }
    staticInterstitialClose_ = onDidHideAd.Connect([this] { OnStaticInterstitialClosed(); });
    _lastCompleteStaticInterstitialAdCallback = std::move(completed);
    if (PublisherSdkManager* manager = Manager()) manager->ShowInterstitialAd(tag);
}

// Same order as OnInterstitialClosed: disconnect, take the callback out, clear the member, then
// call.
void QZApplicationPublisherAndroidImp::OnStaticInterstitialClosed() {
    staticInterstitialClose_.Disconnect();
    auto callback = std::move(_lastCompleteStaticInterstitialAdCallback);
    _lastCompleteStaticInterstitialAdCallback = nullptr;
    if (callback) callback();
}

// Leaves GetAdsDisable out on purpose of the rule that differs from interstitials: a player who
// disabled adverts can still be offered rewarded ones.
bool QZApplicationPublisherAndroidImp::IsIncentivizedAdAvailableForTag(const std::string& /*tag*/) {
    return CanAdsByRemote && PlatformServices::Ads().IsRewardedAvailable();
}

// The close and the reward result arrive as separate events in either order, and `completed` must
// wait for both, or for the wait to run out. With a wait of 3, a close followed by a result 1
// second later completes at that second; a close with no result completes after 3 seconds; a
// result before the close makes the close complete at once.
void QZApplicationPublisherAndroidImp::ShowIncentivizedAdForTag(const std::string& tag,
                                                                std::function<void(bool)> completed,
                                                                float maxWaitingtimeForRewards) {
    _DelayCompleted = maxWaitingtimeForRewards;
    _lastCompleteIncentivizedADCallback = std::move(completed);
    rewardedClose_ = onDidHideAd.Connect([this] { OnRewardedClosed(); });
    rewardedDone_ = onDidCompleteAdRewards.Connect([this] { OnRewardedResult(); });
    rewardedFailed_ = onDidCompleteAdRewardsFailed.Connect([this] { OnRewardedResult(); });
    // A timer left from an earlier advert would otherwise fire during this one and use up the new
    // callback. Zero in rewardedCompletion_ means that no timer is pending.
    if (engine::Runtime* rt = engine::Runtime::Current()) rt->scheduler().Cancel(rewardedCompletion_);
    rewardedCompletion_ = 0;
    if (PublisherSdkManager* manager = Manager()) manager->ShowRewardVideo(tag);
}

// The advert has closed. With a positive wait left, the result is still missing and gets that long
// to arrive; with none, or without a runtime to time it, completion is immediate.
void QZApplicationPublisherAndroidImp::OnRewardedClosed() {
    engine::Runtime* rt = engine::Runtime::Current();
    if (_DelayCompleted > 0 && rt != nullptr) {
        // Real time: the game may have been paused (time scale 0) before the advert, and the caller must
        // still hear the end of it.
        rewardedCompletion_ = rt->scheduler().Delay(
            this, _DelayCompleted,
            [this] {
                // Cleared first, so that a late result is not taken for one that still has a timer
                // to cancel.
                rewardedCompletion_ = 0;
                CompleteRewarded();
            },
            engine::TimeKind::Real);
    } else {
        CompleteRewarded();
    }
}

// Serves both success and failure, since the outcome is read later from HasGettedADRewards. A
// pending timer shows that the close has already happened, so the timer is cancelled and the
// advert completes now.
void QZApplicationPublisherAndroidImp::OnRewardedResult() {
    if (rewardedCompletion_ != 0) {
        if (engine::Runtime* rt = engine::Runtime::Current()) rt->scheduler().Cancel(rewardedCompletion_);
        rewardedCompletion_ = 0;
        CompleteRewarded();
    } else {
        // The result came first: the coming close completes at once.
        _DelayCompleted = 0;
    }
}

// The single end of a rewarded advert. All three connections go before the callback runs, so the
// callback can start another rewarded advert without losing its connections. HasGettedADRewards is
// read only here, at the last moment, to include a result that came after the close.
void QZApplicationPublisherAndroidImp::CompleteRewarded() {
    rewardedClose_.Disconnect();
    rewardedDone_.Disconnect();
    rewardedFailed_.Disconnect();
    auto callback = std::move(_lastCompleteIncentivizedADCallback);
    _lastCompleteIncentivizedADCallback = nullptr;
    if (callback) callback(HasGettedADRewards);
}

bool QZApplicationPublisherAndroidImp::IsNativeAdAvailable() {
    return false;
}

std::string QZApplicationPublisherAndroidImp::LoadNativeAdInfo() {
    return "https://ads.gearhollow.invalid/native/placeholder.png#^#native-placeholder";
}

void QZApplicationPublisherAndroidImp::ClickNativeAd(const std::string& adId) {
    engine::Log::Info("ClickNativeAd:" + adId);
}

/* PURCHASES */

void QZApplicationPublisherAndroidImp::SyncNetIapProducts() {
    if (!IapCanBuy()) return;
    std::string ids;
    // Every id is followed by the separator, the last one too: products "a" and "b" give
    // "a#%#b#%#". The map keeps the ids in sorted order, and an empty list sends nothing.
    for (const auto& entry : IapProdcutsMap())
        ids += entry.first + "#%#";
    if (!ids.empty()) Bridge().Call("SyncNetIapProducts", {ids});
}

void QZApplicationPublisherAndroidImp::IapBuy(const std::string& productId, PurchaseCallback callback) {
    if (!CanIapByRemote) return;
    // Remembers the product for the purchase in progress, before the request leaves.
    LastIapProductIdentifier = productId;
    _purchasedCallback = std::move(callback);
    // Listens for one result only. The handler disconnects itself and empties the stored callback
    // before calling it, so the callback can begin another purchase.
    purchaseResult_ =
        onIapPurchased.Connect([this](bool success, const std::string& id, const std::string& receipt) {
            purchaseResult_.Disconnect();
            auto done = std::move(_purchasedCallback);
            _purchasedCallback = nullptr;
            if (done) done(success, id, receipt);
        });
    Bridge().Call("RequestBuy", {productId});
}

void QZApplicationPublisherAndroidImp::IapRestore(
    std::function<void(const std::vector<std::string>*)> callback) {
    // Restores run through the publisher SDK's purchase service; the caller only hears that this path is
    // done.
    if (callback && CanIapByRemote) callback(nullptr);
}

// The remote switch comes first; when it is off the bridge is not asked at all.
bool QZApplicationPublisherAndroidImp::IapCanBuy() {
    if (!CanIapByRemote) return false;
    return Bridge().CallBool("IsIapSupported");
}

void QZApplicationPublisherAndroidImp::CheckSubscriptionStatus() {
    if (IapCanBuy()) Bridge().Call("CheckSubscriptionStatus");
}

/* ANALYTICS */

std::string QZApplicationPublisherAndroidImp::BridgeParameterText(const AnalyticsParameters& parameters) {
    // Flattens the pairs into one comma-separated line: level = 3 and score = 120 become
    // "level,3,score,120". No parameters give an empty text.
    std::string text;
    for (const auto& [key, value] : parameters) {
        if (!text.empty()) text += ",";
        text += key + "," + AnalyticsValueText(value);
    }
    return text;
}

// Each event goes to two receivers: the Java side gets the flattened text, QZAnalyticsCustom the
// parameters themselves.
void QZApplicationPublisherAndroidImp::AnalyticsCustom(const std::string& eventName,
                                                       const AnalyticsParameters& parameters) {
    Bridge().Call("AnalyticsCustom", {eventName, BridgeParameterText(parameters)});
    QZAnalyticsCustom::AnalyticsCustom(eventName, &parameters);
}

void QZApplicationPublisherAndroidImp::AnalyticsCustom(const std::string& eventName) {
    // The empty monostate keeps the bridge call at two arguments, as in the overload with
    // parameters.
    Bridge().Call("AnalyticsCustom", {eventName, std::monostate{}});
    QZAnalyticsCustom::AnalyticsCustom(eventName, nullptr);
}

// Goes to the bridge alone, unlike AnalyticsCustom, which also feeds QZAnalyticsCustom.
void QZApplicationPublisherAndroidImp::AnalyticsCustomSingleParam(const std::string& eventName,
                                                                  const std::string& parameter) {
    Bridge().Call("AnalyticsCustomSingleParam", {eventName, parameter});
}

// Starts are parsed as int, while fails and finishes use int64_t, so a very large level can pass
// there and be rejected here.
void QZApplicationPublisherAndroidImp::ReportLevelStart(const std::string& level) {
    if (auto n = ParseLevel<int>(level, "ReportLevelStart")) PlatformServices::Publisher().LevelStarted(*n);
}

void QZApplicationPublisherAndroidImp::ReportLevelFail(const std::string& level) {
    if (auto n = ParseLevel<int64_t>(level, "ReportLevelFail")) PlatformServices::Publisher().LevelFailed(*n);
}

void QZApplicationPublisherAndroidImp::ReportLevelFinish(const std::string& level) {
    if (auto n = ParseLevel<int64_t>(level, "ReportLevelFinish"))
        PlatformServices::Publisher().LevelCompleted(*n);
}

/* DEVICE AND SOCIAL */

void QZApplicationPublisherAndroidImp::RegisterLocalNotification() {
    Bridge().Call("RegisterLocalNotification");
}

void QZApplicationPublisherAndroidImp::AddLocalNotification(const std::string& text, float seconds) {
    Bridge().Call("AddLocalNotification", {text, seconds});
}

void QZApplicationPublisherAndroidImp::ClearAllLocalNotifications() {
    Bridge().Call("ClearAllLocalNotifications");
}

void QZApplicationPublisherAndroidImp::SendEmail(const std::string& subject, const std::string& recipients,
                                                 const std::string& body) {
    Bridge().Call("SendEmail", {subject, recipients, body});
}

void QZApplicationPublisherAndroidImp::QuitApp() {
    Bridge().Call("QuitApp");
}

void QZApplicationPublisherAndroidImp::RateByUrl() {
    Bridge().Call("RateByUrl");
}

void QZApplicationPublisherAndroidImp::RateInGame() {
    PlatformServices::Publisher().ShowRatingPrompt();
}

bool QZApplicationPublisherAndroidImp::CanRateInGame() {
    return Bridge().CallBool("CanRateInGame");
}

void QZApplicationPublisherAndroidImp::TapticImpact(TapticImpactType type) {
    // A switch that was never stored counts as on. The setting is read from the preferences on
    // each call, not from the cache behind CanTapticImpact.
    if (engine::Prefs::GetInt(VibrateKey, 1) == 0) return;
    // The enum travels as its number, so Heavy is sent as 2; renumbering TapticImpactType would
    // change what the Java side receives.
    Bridge().Call("TapticImpact", {static_cast<int>(type)});
}

QZApplication::Channel QZApplicationPublisherAndroidImp::channel() {
    // Letter case in the reported name is ignored, and a name outside the list becomes
    // Channel::unknown.
    return ParseChannel(Bridge().CallString("GetChannel"));
}

std::string QZApplicationPublisherAndroidImp::udid() {
    return Bridge().CallString("GetUDID");
}

int QZApplicationPublisherAndroidImp::GetSystemVersion() {
    return Bridge().CallInt("GetAndroidSDKVersion", -1);
}

// Only the image path is passed on; the text is ignored.
void QZApplicationPublisherAndroidImp::Share(const std::string& /*text*/, const std::string& imagePath) {
    Bridge().Call("Share", {imagePath});
}

void QZApplicationPublisherAndroidImp::SocialShareText(const std::string& /*text*/,
                                                       std::function<void(const std::string&)> /*callback*/) {
}

void QZApplicationPublisherAndroidImp::SocialShareImage(
    const std::string& /*hashTag*/, const std::string& /*imagePath*/,
    std::function<void(const std::string&)> /*callback*/) {}

void QZApplicationPublisherAndroidImp::Login() {
    Bridge().Call("Login");
}

bool QZApplicationPublisherAndroidImp::leaderboardSupported() {
    return Bridge().CallBool("IsLeaderboardSupported");
}

// The score is sent whatever the support answer is. The return value tells whether leaderboards
// are supported, not whether the score was accepted; the three methods below that return
// leaderboardSupported() work the same way.
bool QZApplicationPublisherAndroidImp::ReportScoreToLeaderboard(int64_t score, const std::string& board) {
    Bridge().Call("ReportScoreToLeaderboard", {score, board});
    return leaderboardSupported();
}

bool QZApplicationPublisherAndroidImp::ShowLeaderboard() {
    Bridge().Call("ShowLeaderboard");
    return leaderboardSupported();
}

bool QZApplicationPublisherAndroidImp::ShowAchievements() {
    Bridge().Call("ShowAchievement");
    return leaderboardSupported();
}

bool QZApplicationPublisherAndroidImp::ReportAchievement(int64_t score, const std::string& board) {
    Bridge().Call("ReportAchievement", {score, board});
    return leaderboardSupported();
}

bool QZApplicationPublisherAndroidImp::IsNeedShowMoreGame() {
    return Bridge().CallBool("IsNeedShowMoreGame");
}

void QZApplicationPublisherAndroidImp::MoreGameClick() {
    Bridge().Call("MoreGameClick");
}

bool QZApplicationPublisherAndroidImp::IsNeedShowFeedBack() {
    return Bridge().CallBool("IsNeedShowFeedBack");
}

bool QZApplicationPublisherAndroidImp::IsNeedShowPrivacy() {
    return true;
}

// Every PrivacyType opens the same publisher page.
void QZApplicationPublisherAndroidImp::ShowPrivacy(PrivacyType /*privacyType*/) {
    PlatformServices::Publisher().ShowPrivacyPage();
}

// Adds only the base type, so the callbacks, connections and timers of this class are not
// reflected.
void QZApplicationPublisherAndroidImp::Reflect(engine::TypeBuilder<QZApplicationPublisherAndroidImp>& type) {
    type.Base<QZApplication>();
}

}  // namespace game
