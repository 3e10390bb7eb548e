#pragma once
// The desktop stand-in of the publisher SDK: ready a set delay after Init (real time), remote values and
// settings from remote-settings.json in the data folder, adverts through the installed ad-mediation service
// (whose notifications it relays), and level reports, rating prompt and privacy page as log lines.

#include <string>

#include "engine/core/Event.h"
#include "game/platform/PublisherSdk.h"
#include "game/platform/desktop/DesktopPlatformSettings.h"
#include "game/platform/desktop/RemoteSettingsFile.h"

namespace game {

class DesktopPublisherSdk : public PublisherSdk {
  public:
    explicit DesktopPublisherSdk(const DesktopPlatformSettings& settings);
    ~DesktopPublisherSdk() override;

    void Init() override;
    bool IsReady() const override { return ready_; }
    bool IsTimeBasedGame() const override;
    void TimeBasedGameStarted() override;

    std::optional<std::string> RemoteValue(const std::string& key) const override;
    std::optional<bool> RemoteSetting(const std::string& key) const override;

    void ShowRewardVideo(const std::string& tag) override;
    void ShowInterstitial(const std::string& tag) override;

    void LevelStarted(int level) override;
    void LevelCompleted(int64_t level) override;
    void LevelFailed(int64_t level) override;
    void MetaStart(const std::string& level) override;
    void MetaEnd(const std::string& level) override;

    void ShowRatingPrompt() override;
    void ShowPrivacyPage() override;

    /// The remote configuration in use (read from the data folder on first use).
    const RemoteSettingsFile& Remote() const;
    /// Real seconds from Init to ready.
    void SetReadyDelay(double seconds) { settings_.readyDelaySeconds = seconds; }

  private:
    void ConnectAds();
    void BecomeReady();

    DesktopPlatformSettings settings_;
    mutable std::optional<RemoteSettingsFile> remote_;
    bool started_ = false;
    bool ready_ = false;
    bool adsConnected_ = false;
    engine::ConnectionSet adConnections_;
};

}  // namespace game
