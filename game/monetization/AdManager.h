#pragma once
// The one gateway for adverts. Every feature asks for its rewarded advert here with its placement tag and
// hears back only after an advert was watched to the end. Each outcome is reported to analytics ("Reward",
// or "RewardFail" with the reason "cancel" or "notready"); a watched advert also counts under
// "RewardAdCount" and as the task event WatchAd. Interstitials have request points but show nothing; the
// banner shows only where the remote "EnableBanner" switch allows it, and never once adverts are removed.
//
// One rewarded advert at a time: a request while an earlier one has not ended is ignored (logged), so that
// no caller is paid for another caller's advert.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/ReflectFwd.h"
#include "game/core/Singleton.h"
#include "game/monetization/MonetizationTypes.h"
#include "game/platform/PlatformTypes.h"

namespace game {

class AdManager : public Singleton<AdManager> {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<AdManager>& type);
    /// Reads the remote test value into InterAdTestValue and logs it ("InterAdTestValue:1"); shows the banner
    /// (ShowBanner).
    void Start() override;

    /* REWARDED ADVERTS */

    /// Shows a rewarded advert for the placement `adKey`; `completed(true)` runs only after a watched
    /// advert (never for a skipped one or when none is ready). `parameters` go with the "Reward" event.
    void ShowIncentivizedAd(const std::string& adKey, std::function<void(bool)> completed,
                            const AnalyticsParameters& parameters = {});
    /// As above for a caller that may be destroyed while the advert shows: `completed` is dropped when
    /// `owner` (the caller's component or object) is gone by the time the advert ends. The advert still
    /// counts and is reported.
    void ShowIncentivizedAd(const std::string& adKey, const engine::Object* owner,
                            std::function<void(bool)> completed, const AnalyticsParameters& parameters = {});
    /// A rewarded advert is ready: the facade's flag, and its answer for an advert now, which includes the
    /// remote advert switch ("CanAdsByRemote"). What a pad or button shows is what a request would find.
    bool IsRewardedVideoAvailable() const;
    /// True from a rewarded advert's request here until its end has been handled.
    bool IsIncentivizedAdShowing() const { return !pendingAdvert_.expired(); }
    /// Adds one to "RewardAdCount" and returns the new value.
    int GetCurrentRewardAdCount();

    /* INTERSTITIAL AND BANNER */

    /// The interstitial request point; it shows nothing (a log line).
    void ShowInterstitialAdWithAction();
    /// Shows the facade's banner when the remote settings allow it ("EnableBanner") and adverts are not
    /// removed; else nothing.
    void ShowBanner();
    /// Hides the facade's banner (buying no-ads does).
    void HideBanner();

    /* DEVICE */

    /// How the device reaches the internet. The platform layer offers no query for it yet, so this reports
    /// a local network, which is what a desktop has.
    static NetworkReachability GetInternetReachability();

    /// The tip shown when a rewarded advert is asked for and none is ready.
    static constexpr const char* NoRewardVideoTip = "Ad is loading,please try again later";
    /// Real seconds between two such tips (and their "RewardFail" reports).
    static constexpr float NoRewardVideoTipSeconds = 2;
    /// The click-throttle key of the tip.
    static constexpr const char* NoRewardVideoTipKey = "NoRewardVideoTip";
    /// The task event of a watched advert.
    static constexpr const char* WatchAdTaskEvent = "WatchAd";

    /* FIELDS */
    /// The remote test value "NoTouchInter" (1 in a development build); only logged.
    int InterAdTestValue = 0;

  private:
    // The advert for `adKey` ended; `finished` when it was watched to the end.
    void OnIncentivizedAdEnded(const std::string& adKey, bool finished,
                               const std::function<void(bool)>& completed,
                               const AnalyticsParameters& parameters);
    // No advert was ready: the tip and the "notready" report, at most once per NoRewardVideoTipSeconds.
    void OnNoIncentivizedAd();
    // Logs `text` and floats it over the player's vehicle when there is one.
    static void ShowTip(const std::string& text);

    // "RewardAdCount", -1 until read.
    int rewardAdCount = -1;
    // Lives exactly as long as the completion handed to the facade for the advert in progress.
    std::weak_ptr<const int> pendingAdvert_;
};

}  // namespace game
