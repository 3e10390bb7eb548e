/*
 * Acts as the advert provider on the desktop, with a banner strip and one full-screen advert at a
 * time. Show decides at once whether an advert exists, but Open runs on the next frame and either
 * raises showFailed or creates the overlay and listens to it. The overlay's countdown end becomes
 * `rewarded` for rewarded adverts, and its closing goes through OnClosed to advertClosed.
 * `opening_` and `overlay_` together tell whether an advert is in progress.
 */
#include "game/platform/desktop/DesktopAdService.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "game/platform/desktop/DesktopAdOverlay.h"
#include "game/platform/desktop/DesktopHost.h"
#include "game/platform/desktop/DesktopUi.h"

namespace game {

DesktopAdService::DesktopAdService(const DesktopPlatformSettings& settings)
    : settings_(settings), mode_(settings.ads) {
    // Starts from the first request's answer, so AnnounceAvailability raises only when something
    // differs from it.
    lastAvailability_ = HasAdvert(1);
}

DesktopAdService::~DesktopAdService() = default;

/* BANNER */

void DesktopAdService::LoadBanner() {
    // HideBanner only deactivates the banner, so a living one is shown again instead of building a
    // second.
    if (engine::GameObject* banner = banner_.GetAlive()) {
        banner->SetActive(true);
        return;
    }
    // The sort order stays below the advert overlay's 30000, so a full-screen advert covers the
    // banner.
    engine::GameObject* root = DesktopUi::MakeScreen("DesktopBanner", 20000, engine::Color::Clear());
    if (root == nullptr) return;
    // The strip alone takes the pointer: the rest of the screen stays the game's.
    if (auto* backdrop = root->GetComponent<engine::Image>()) backdrop->raycastTarget = false;
    DesktopUi::MakePanel(root, "Strip", {0, 0}, {1, 0.06f}, {0.15f, 0.15f, 0.2f, 0.9f});
    if (engine::GameObject* strip = root->FindChild("Strip")) {
        DesktopUi::MakeText(strip, "Label", "Banner advert", 28, {0, 0}, {1, 1}, {0.8f, 0.8f, 0.85f, 1});
    }
    banner_ = root;
}

void DesktopAdService::HideBanner() {
    if (engine::GameObject* banner = banner_.GetAlive()) banner->SetActive(false);
}

void DesktopAdService::DestroyBanner() {
    engine::GameObject* banner = banner_.GetAlive();
    engine::Runtime* rt = engine::Runtime::Current();
    if (banner != nullptr && rt != nullptr) rt->Destroy(banner);
    banner_.Reset();
}

bool DesktopAdService::IsBannerShown() const {
    const engine::GameObject* banner = banner_.GetAlive();
    return banner != nullptr && banner->ActiveSelf();
}

/* ADVERTS */

bool DesktopAdService::HasAdvert(int n) const {
    switch (mode_) {
        case AdsMode::Always:
            return true;
        case AdsMode::Never:
            return false;
        case AdsMode::Flaky:
            // Odd requests find an advert and even ones do not: the first succeeds, the second
            // fails, the third succeeds.
            return n % 2 == 1;
    }
    return true;
}

bool DesktopAdService::IsInterstitialReady() {
    // Looks ahead to the number the next Show would use without counting it, so asking repeatedly
    // changes nothing.
    return !IsShowing() && HasAdvert(requests_ + 1);
}

bool DesktopAdService::IsRewardedAvailable() {
    return !IsShowing() && HasAdvert(requests_ + 1);
}

bool DesktopAdService::IsShowing() const {
    const DesktopAdOverlay* overlay = overlay_.Get();
    // `opening_` covers the gap between Show and Open, when no overlay exists yet; without it a
    // second request in the same frame would be accepted.
    return opening_ || (overlay != nullptr && !overlay->IsClosed());
}

void DesktopAdService::ShowInterstitial(const std::string& tag) {
    Show(tag, false);
}

void DesktopAdService::ShowRewarded(const std::string& tag) {
    Show(tag, true);
}

void DesktopAdService::Show(const std::string& tag, bool isRewarded) {
    // One advert at a time: a request while one shows finds nothing, and does not count as a request.
    bool available = false;
    if (!IsShowing()) available = HasAdvert(++requests_);
    DesktopHost* host = DesktopHost::Get();
    engine::Runtime* rt = engine::Runtime::Current();
    if (host == nullptr || rt == nullptr) {
        engine::Log::Warning("DesktopAdService: no runtime; advert '" + tag + "' not shown");
        return;
    }
    if (available) opening_ = true;
    // Deferred so that the caller has returned before any event arrives. `available` is captured,
    // so a SetMode in between does not change this request's outcome.
    rt->scheduler().NextFrame(host, [this, tag, isRewarded, available] { Open(tag, isRewarded, available); });
}

void DesktopAdService::Open(const std::string& tag, bool isRewarded, bool available) {
    opening_ = false;
    if (!available) {
        engine::Log::Info("DesktopAdService: no advert for '" + tag + "'");
        showFailed.Raise(tag);
        AnnounceAvailability();
        return;
    }
    DesktopAdOverlay* overlay = DesktopAdOverlay::Open(
        tag, isRewarded, isRewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds);
    if (overlay == nullptr) {
        showFailed.Raise(tag);
        return;
    }
    overlay_ = overlay;
    overlayEnded_ = overlay->countdownEnded.Connect([this, isRewarded](const std::string& t) {
        // Raised when the countdown ends, so the reward arrives before advertClosed; a skipped
        // advert raises none.
        if (isRewarded) this->rewarded.Raise(t);
    });
    overlayClosed_ = overlay->closedEvent.Connect([this](const std::string& t, bool) { OnClosed(t); });
    engine::Log::Info("DesktopAdService: showing " +
                      std::string(isRewarded ? "rewarded advert" : "interstitial") + " '" + tag + "'");
    advertOpened.Raise(tag);
}

void DesktopAdService::OnClosed(const std::string& tag) {
    overlayEnded_.Disconnect();
    overlayClosed_.Disconnect();
    // Cleared before advertClosed is raised, so a listener can request the next advert straight
    // away.
    overlay_.Reset();
    advertClosed.Raise(tag);
    AnnounceAvailability();
}

void DesktopAdService::AnnounceAvailability() {
    const bool now = IsRewardedAvailable();
    // Reports changes only. In Flaky mode, closing the first advert makes request 2 the next one,
    // so the value goes from true to false and is raised.
    if (now == lastAvailability_) return;
    lastAvailability_ = now;
    rewardedAvailabilityChanged.Raise(now);
}

void DesktopAdService::SetMode(AdsMode mode) {
    mode_ = mode;
    AnnounceAvailability();
}

/* CONTROLS */

DesktopAdOverlay* DesktopAdService::Overlay() const {
    DesktopAdOverlay* overlay = overlay_.Get();
    // An overlay that has closed but still exists is not handed out, so the controls below act
    // only on an open advert.
    return overlay != nullptr && !overlay->IsClosed() ? overlay : nullptr;
}

bool DesktopAdService::Close() {
    DesktopAdOverlay* overlay = Overlay();
    if (overlay == nullptr) return false;
    overlay->Close();
    return true;
}

bool DesktopAdService::Skip() {
    return Close();
}

bool DesktopAdService::Finish() {
    DesktopAdOverlay* overlay = Overlay();
    if (overlay == nullptr) return false;
    // Ending the countdown first makes a rewarded advert pay out before it closes, which a plain
    // Close would not do.
    overlay->FinishCountdown();
    // The reward's listeners may have closed it already.
    if (DesktopAdOverlay* still = Overlay()) still->Close();
    return true;
}

}  // namespace game
