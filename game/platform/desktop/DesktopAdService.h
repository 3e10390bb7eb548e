#pragma once
// The desktop stand-in of the ad-mediation service: adverts are full-screen overlays (DesktopAdOverlay) with
// a countdown and a close button, the banner a strip at the bottom of the screen. Availability follows the
// mode (--ads): always, never, or flaky (the first request finds an advert, the second none, and so on).
// Notifications come one frame after the request, as a real service's would.

#include <string>

#include "engine/core/CoreFwd.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/platform/AdService.h"
#include "game/platform/desktop/DesktopPlatformSettings.h"

namespace game {

class DesktopAdOverlay;

class DesktopAdService : public AdService {
  public:
    explicit DesktopAdService(const DesktopPlatformSettings& settings);
    ~DesktopAdService() override;

    /* BANNER */
    void LoadBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    bool IsBannerShown() const override;

    /* ADVERTS */
    bool IsInterstitialReady() override;
    bool IsRewardedAvailable() override;
    void ShowInterstitial(const std::string& tag) override;
    void ShowRewarded(const std::string& tag) override;
    bool IsShowing() const override;

    /* CONTROLS (the console's ad-* commands and tests) */
    AdsMode Mode() const { return mode_; }
    /// Changes the mode; the availability notification follows when it changes.
    void SetMode(AdsMode mode);
    /// The overlay on the screen, valid for the current call; none when no advert shows.
    DesktopAdOverlay* Overlay() const;
    /// Presses the overlay's close button; false when no advert shows.
    bool Close();
    /// Closes the advert at once without its reward; false when no advert shows.
    bool Skip();
    /// Ends the countdown (the reward is earned) and closes; false when no advert shows.
    bool Finish();
    /// Show requests so far.
    int Requests() const { return requests_; }

  private:
    // Whether request number `n` (from 1) finds an advert.
    bool HasAdvert(int n) const;
    void Show(const std::string& tag, bool isRewarded);
    void Open(const std::string& tag, bool isRewarded, bool available);
    void OnClosed(const std::string& tag);
    void AnnounceAvailability();

    DesktopPlatformSettings settings_;
    AdsMode mode_;
    int requests_ = 0;
    bool opening_ = false;  // a show was asked for and its overlay is not up yet
    bool lastAvailability_ = true;
    engine::Ref<DesktopAdOverlay> overlay_;
    engine::Ref<engine::GameObject> banner_;
    engine::Connection overlayEnded_;
    engine::Connection overlayClosed_;
};

}  // namespace game
