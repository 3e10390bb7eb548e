/*
 * Plays the publisher SDK on desktop: Init starts a real-time delay, after which BecomeReady sets
 * the flag and notifies listeners. Adverts are passed to the installed ad service, whose events
 * are raised again as this object's own, so the game needs to listen only here. Remote values come
 * from a settings file that is loaded once and then kept. The remaining reports are just logged.
 */
#include "game/platform/desktop/DesktopPublisherSdk.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/platform/AdService.h"
#include "game/platform/PlatformServices.h"
#include "game/platform/desktop/DesktopHost.h"

namespace game {

DesktopPublisherSdk::DesktopPublisherSdk(const DesktopPlatformSettings& settings) : settings_(settings) {}

DesktopPublisherSdk::~DesktopPublisherSdk() = default;

const RemoteSettingsFile& DesktopPublisherSdk::Remote() const {
    // Loaded on first use and kept, so later edits to the file are not seen by this object. The
    // member is mutable because the const queries below may be the first to need it.
    if (!remote_) remote_ = RemoteSettingsFile::Load(settings_.dataDir);
    return *remote_;
}

void DesktopPublisherSdk::ConnectAds() {
    // Init and both show methods come through here. Without the flag each would add another set of
    // connections, and one closed advert would be announced several times.
    if (adsConnected_) return;
    adsConnected_ = true;
    // Looked up here and not in the constructor, because the services are built before they are
    // installed.
    AdService& ads = PlatformServices::Ads();
    adConnections_ += ads.advertOpened.Connect([this](const std::string& tag) { advertOpened.Raise(tag); });
    adConnections_ += ads.advertClosed.Connect([this](const std::string& tag) { advertClosed.Raise(tag); });
    adConnections_ += ads.rewarded.Connect([this](const std::string& tag) { advertRewarded.Raise(tag); });
    adConnections_ +=
        ads.showFailed.Connect([this](const std::string& tag) { advertFailedToShow.Raise(tag); });
    adConnections_ += ads.rewardedAvailabilityChanged.Connect(
        [this](bool available) { rewardedAvailabilityChanged.Raise(available); });
}

void DesktopPublisherSdk::Init() {
    if (started_) return;
    engine::Runtime* rt = engine::Runtime::Current();
    DesktopHost* host = DesktopHost::Get();
    // Returns before started_ is set, so Init can be called again once a runtime exists.
    if (rt == nullptr || host == nullptr) {
        engine::Log::Warning("DesktopPublisherSdk: no runtime to start in");
        return;
    }
    started_ = true;
    ConnectAds();
    // Called for its side effect: the settings are loaded now rather than at the first query.
    Remote();
    engine::Log::Info("DesktopPublisherSdk: starting");
    // Bound to the host, so the delay ends with the run. Real time keeps it independent of the
    // game's time scale. The delay is read here, so SetReadyDelay has no effect after Init.
    rt->scheduler().Delay(
        host, settings_.readyDelaySeconds, [this] { BecomeReady(); }, engine::TimeKind::Real);
}

void DesktopPublisherSdk::BecomeReady() {
    // Set before the event, so a listener that asks IsReady is told true.
    ready_ = true;
    engine::Log::Info("DesktopPublisherSdk: ready");
    ready.Raise();
    // The mediation service has loaded its first adverts by now.
    rewardedAvailabilityChanged.Raise(PlatformServices::Ads().IsRewardedAvailable());
}

bool DesktopPublisherSdk::IsTimeBasedGame() const {
    return Remote().TimeBasedGame();
}

void DesktopPublisherSdk::TimeBasedGameStarted() {
    engine::Log::Info("DesktopPublisherSdk: time-based game started");
}

std::optional<std::string> DesktopPublisherSdk::RemoteValue(const std::string& key) const {
    return Remote().Value(key);
}

std::optional<bool> DesktopPublisherSdk::RemoteSetting(const std::string& key) const {
    return Remote().Setting(key);
}

void DesktopPublisherSdk::ShowRewardVideo(const std::string& tag) {
    // Connects here as well, so the advert's events are relayed even when it is asked for before
    // Init.
    ConnectAds();
    PlatformServices::Ads().ShowRewarded(tag);
}

void DesktopPublisherSdk::ShowInterstitial(const std::string& tag) {
    ConnectAds();
    PlatformServices::Ads().ShowInterstitial(tag);
}

void DesktopPublisherSdk::LevelStarted(int level) {
    engine::Log::Info("DesktopPublisherSdk: level " + std::to_string(level) + " started");
}

void DesktopPublisherSdk::LevelCompleted(int64_t level) {
    engine::Log::Info("DesktopPublisherSdk: level " + std::to_string(level) + " completed");
}

void DesktopPublisherSdk::LevelFailed(int64_t level) {
    engine::Log::Info("DesktopPublisherSdk: level " + std::to_string(level) + " failed");
}

void DesktopPublisherSdk::MetaStart(const std::string& level) {
    engine::Log::Info("DesktopPublisherSdk: meta start " + level);
}

void DesktopPublisherSdk::MetaEnd(const std::string& level) {
    engine::Log::Info("DesktopPublisherSdk: meta end " + level);
}

void DesktopPublisherSdk::ShowRatingPrompt() {
    engine::Log::Info("DesktopPublisherSdk: rating prompt (nothing to rate on desktop)");
}

void DesktopPublisherSdk::ShowPrivacyPage() {
    engine::Log::Info("DesktopPublisherSdk: privacy page (not shown on desktop)");
}

}  // namespace game
