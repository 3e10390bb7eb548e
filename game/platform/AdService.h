#pragma once
// The ad-mediation service: the banner, and the interstitial and rewarded adverts with their availability.
// A phone build wraps the mediation SDK; the desktop build shows overlays (DesktopAdService). Notifications
// are raised on the main thread; the publisher SDK relays them to the game.

#include <string>

#include "engine/core/Event.h"

namespace game {

class AdService {
  public:
    virtual ~AdService() = default;

    /* BANNER */
    /// Loads a banner of the screen's adaptive size at the bottom of the screen and shows it.
    virtual void LoadBanner() = 0;
    /// Hides the banner (it can be shown again by LoadBanner).
    virtual void HideBanner() = 0;
    /// Removes the banner.
    virtual void DestroyBanner() = 0;
    virtual bool IsBannerShown() const = 0;

    /* ADVERTS */
    /// True when an interstitial advert is ready to show.
    virtual bool IsInterstitialReady() = 0;
    /// True when a rewarded advert is ready to show.
    virtual bool IsRewardedAvailable() = 0;
    /// Shows an interstitial for the placement `tag`: opened, then closed; showFailed when none is ready.
    virtual void ShowInterstitial(const std::string& tag) = 0;
    /// Shows a rewarded advert for the placement `tag`: opened, rewarded once watched, then closed;
    /// showFailed when none is ready.
    virtual void ShowRewarded(const std::string& tag) = 0;
    /// True while a full-screen advert is on the screen.
    virtual bool IsShowing() const = 0;

    /* NOTIFICATIONS (placement tag) */
    engine::Event<const std::string&> advertOpened;
    engine::Event<const std::string&> advertClosed;
    /// The rewarded advert was watched to the end: its reward is due.
    engine::Event<const std::string&> rewarded;
    /// A show request found no advert to show.
    engine::Event<const std::string&> showFailed;
    /// A rewarded advert became available (true) or unavailable (false).
    engine::Event<bool> rewardedAvailabilityChanged;
};

}  // namespace game
