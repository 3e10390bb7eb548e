/*
 * Takes rewarded advert requests, passes them to QZApplication and settles each result. A request
 * is turned away while another is pending, or ends in a throttled tip when no advert is available.
 * Otherwise the facade gets a completion that frees the pending slot, checks that the caller still
 * exists and hands over to OnIncentivizedAdEnded, which counts, reports and only then rewards. The
 * pending slot is a weak pointer to a token owned by that completion. The banner is handled apart
 * from this, shown at Start if the remote switch and the economy allow it.
 */
#include "game/monetization/AdManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/data/Prefs.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/PrefValues.h"
#include "game/core/TansyUtils.h"
#include "game/fx/FloatingText.h"
#include "game/platform/QZApplication.h"

namespace game {

namespace {

// The tip rises over the player's vehicle in the floating texts' price style.
constexpr const char* PlayerTag = "Truck";
constexpr float TipHeight = 3;
constexpr int TipChannel = 2;

// Names the "Reward" event sets itself; a caller's parameter of the same name would be a second value.
bool IsReservedRewardParameter(const std::string& name) {
    return name == "adKey" || name == "adCount" || name == "time" || name == "day";
}

}  // namespace

void AdManager::Start() {
    InterAdTestValue = GameData::GetInterAdTestValue();
    engine::Log::Info("InterAdTestValue:" + std::to_string(InterAdTestValue));
    ShowBanner();
}

/* REWARDED ADVERTS */

void AdManager::ShowIncentivizedAd(const std::string& adKey, std::function<void(bool)> completed,
                                   const AnalyticsParameters& parameters) {
    // A null owner means no lifetime check: the completion runs after a watched advert whatever
    // has become of the caller, so it must not capture anything that can be destroyed meanwhile.
    ShowIncentivizedAd(adKey, nullptr, std::move(completed), parameters);
}

void AdManager::ShowIncentivizedAd(const std::string& adKey, const engine::Object* owner,
                                   std::function<void(bool)> completed,
                                   const AnalyticsParameters& parameters) {
    // Tested before availability, so a request made during another advert gives neither the tip
    // nor a "RewardFail" report, just the log line.
    if (IsIncentivizedAdShowing()) {
        engine::Log::Warning("ShowIncentivizedAd " + adKey +
                             ": another rewarded advert has not ended; ignored");
        return;
    }
    QZApplication* app = QZApplication::Current();
    if (app == nullptr || !app->IsIncentivizedAdAvailableForTag(adKey)) {
        OnNoIncentivizedAd();
        return;
    }

    // Only the token's lifetime matters, not its value. The completion below holds it, so if the
    // facade discards the completion without calling it, pendingAdvert_ expires by itself and new
    // requests are accepted again.
    auto pending = std::make_shared<const int>(0);
    pendingAdvert_ = pending;
    const engine::Ref<AdManager> self(this);
    const engine::Ref<engine::Object> caller(owner);
    // Remembered apart from the Ref, because at the end an absent owner and a destroyed one would
    // both give null, and only the second may cancel the reward.
    const bool hasOwner = owner != nullptr;
    app->ShowIncentivizedAdForTag(adKey, [pending, self, caller, hasOwner, adKey,
                                          completed = std::move(completed), parameters](bool finished) {
        AdManager* manager = self.Get();
        if (manager == nullptr) return;  // the run is ending
        // The token is still held by this running completion, so the slot has to be cleared by
        // hand. Doing it before the result is handled lets the caller's callback request a further
        // advert at once instead of having it ignored.
        manager->pendingAdvert_.reset();
        // A caller destroyed while its advert showed must not be called back.
        const bool callerAlive = !hasOwner || caller.GetAlive() != nullptr;
        if (!callerAlive)
            engine::Log::Info("ShowIncentivizedAd " + adKey + ": the caller is gone; no reward handed out");
        manager->OnIncentivizedAdEnded(adKey, finished, callerAlive ? completed : nullptr, parameters);
    });
}

void AdManager::OnIncentivizedAdEnded(const std::string& adKey, bool finished,
                                      const std::function<void(bool)>& completed,
                                      const AnalyticsParameters& parameters) {
    // A skipped advert is reported but leaves the count, the task event and the caller's callback
    // untouched.
    if (!finished) {
        GameData::ReportAnalyticsCustom(
            "RewardFail",
            GameData::WithTimeAndDay({{"action", std::string("fail")}, {"reason", std::string("cancel")}}));
        return;
    }
    // GetCurrentRewardAdCount also increments, so it must be called once per watched advert. With
    // 4 stored, this event carries 5.
    AnalyticsParameters report = GameData::WithTimeAndDay(
        {{"adKey", adKey}, {"adCount", static_cast<int64_t>(GetCurrentRewardAdCount())}});
    // The first value of a name wins: for "level" = 3 followed by "level" = 4, the event carries 3
    // and the second is logged and dropped.
    for (const auto& entry : parameters) {
        const bool taken = IsReservedRewardParameter(entry.first) ||
                           std::any_of(report.begin(), report.end(),
                                       [&](const auto& present) { return present.first == entry.first; });
        if (taken) {
            engine::Log::Warning("ShowIncentivizedAd " + adKey + ": parameter '" + entry.first +
                                 "' is given twice or is the event's own; left out");
            continue;
        }
        report.push_back(entry);
    }
    GameData::ReportAnalyticsCustom("Reward", report);
    GameData::FireTaskEvent(WatchAdTaskEvent);
    // Runs last, so the advert is already counted and reported whatever the callback does. It is
    // empty when the caller is gone.
    if (completed) completed(true);
}

void AdManager::OnNoIncentivizedAd() {
    // One throttle covers both the tip and the report below, so repeated taps within the interval
    // do not flood analytics either.
    if (!TansyUtils::CanClick(NoRewardVideoTipKey, NoRewardVideoTipSeconds)) return;
    ShowTip(NoRewardVideoTip);
    AnalyticsParameters report =
        GameData::WithTimeAndDay({{"action", std::string("fail")}, {"reason", std::string("notready")}});
    report.emplace_back("network", std::string(NetworkReachabilityName(GetInternetReachability())));
    GameData::ReportAnalyticsCustom("RewardFail", report);
}

void AdManager::ShowTip(const std::string& text) {
    engine::Log::Info(text);
    engine::Runtime* rt = engine::Runtime::Current();
    const engine::GameObject* player = rt != nullptr ? rt->FindWithTag(PlayerTag) : nullptr;
    if (player == nullptr) return;  // nobody on the site to show it to: the log line stands for it
    FloatingText::Show(text, player->transform().Position() + engine::Vec3{0, TipHeight, 0}, TipChannel);
}

bool AdManager::IsRewardedVideoAvailable() const {
    QZApplication* app = QZApplication::Current();
    // The flag follows the mediation's notifications, which know nothing of the remote switch: alone it
    // would offer adverts that every request then finds "loading".
    return app != nullptr && app->IsRewardedVideoAvailable &&
           app->IsIncentivizedAdAvailableForTag(std::string());
}

/* INTERSTITIAL AND BANNER */

void AdManager::ShowInterstitialAdWithAction() {
    engine::Log::Info("ShowInterstitialAdWithAction: no interstitial is shown");
}

void AdManager::ShowBanner() {
    QZApplication* app = QZApplication::Current();
    // Without an economy object there is no telling whether adverts were removed, so the banner
    // stays off in that case too.
    if (app == nullptr || !app->CanShowBannerRemote) return;
    GameManager* economy = GameManager::Instance();
    if (economy == nullptr || economy->IsRemoveAds()) return;
    app->ShowBanner(false);
}

void AdManager::HideBanner() {
    if (QZApplication* app = QZApplication::Current()) app->HideBanner();
}

int AdManager::GetCurrentRewardAdCount() {
    // The stored value is read once, and later calls count on from the field. With 7 stored, the
    // first call returns 8 and the next 9.
    if (rewardAdCount < 0)
        rewardAdCount = PrefValues::ReadInt(PrefKeys::RewardAdCount, 0, 0, std::numeric_limits<int>::max());
    // A plain + 1 at the largest int would overflow, and a negative result would look like "not
    // read yet" to the test above.
    rewardAdCount = PrefValues::SaturatingAdd(rewardAdCount, 1);
    engine::Prefs::SetInt(PrefKeys::RewardAdCount, rewardAdCount);
    return rewardAdCount;
}

/* DEVICE */

NetworkReachability AdManager::GetInternetReachability() {
    return NetworkReachability::LocalNetwork;
}

void AdManager::Reflect(engine::TypeBuilder<AdManager>& type) {
    type.Field("InterAdTestValue", &AdManager::InterAdTestValue)
        .Field("rewardAdCount", &AdManager::rewardAdCount);
}

}  // namespace game
