#pragma once
// The one gateway for adverts. Every feature asks for its rewarded advert here with its placement tag and
// hears back only after an advert was watched to the end.

#include <functional>
#include <string>

#include "game/core/Singleton.h"
#include "game/platform/PlatformTypes.h"

namespace game {

class AdManager : public Singleton<AdManager> {
  public:
    void Start() override;

    /// Shows a rewarded advert for the placement `adKey`; `completed(true)` runs only after a watched
    /// advert (never for a skipped one or when none is ready). `parameters` go with the "Reward" event.
    void ShowIncentivizedAd(const std::string& adKey, std::function<void(bool)> completed,
                            const AnalyticsParameters& parameters = {});
    /// The facade's flag: a rewarded advert is ready.
    bool IsRewardedVideoAvailable() const;
    /// The interstitial request point; it shows nothing.
    void ShowInterstitialAdWithAction() {}
    void ShowBanner() {}
    void HideBanner() {}
    /// Adds one to "RewardAdCount" and returns the new value.
    int GetCurrentRewardAdCount();

    /* FIELDS */
    int InterAdTestValue = 0;
};

}  // namespace game
