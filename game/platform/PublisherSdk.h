#pragma once
// The publisher SDK: start-up with its ready notification, remote configuration and the remote settings, the
// adverts (shown through the ad-mediation service), level and meta reports, the rating prompt and the privacy
// page. A phone build wraps the SDK; the desktop build is DesktopPublisherSdk. Its purchase service is
// PlatformServices::Purchases().

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Event.h"

namespace game {

class PublisherSdk {
  public:
    virtual ~PublisherSdk() = default;

    /* START */
    /// Starts the SDK; `ready` is raised once when it is ready. Calling it again does nothing.
    virtual void Init() = 0;
    virtual bool IsReady() const = 0;
    engine::Event<> ready;
    /// True when the SDK's settings mark the game as time-based.
    virtual bool IsTimeBasedGame() const = 0;
    /// Tells the SDK that a time-based game has started.
    virtual void TimeBasedGameStarted() = 0;

    /* REMOTE CONFIGURATION */
    /// The remote configuration value of `key`, none when it has none.
    virtual std::optional<std::string> RemoteValue(const std::string& key) const = 0;
    /// A flag of the remote settings ("EnableBanner", "CanIapByRemote", "CanAdsByRemote"), none when unset.
    virtual std::optional<bool> RemoteSetting(const std::string& key) const = 0;

    /* ADVERTS (the notifications carry the placement tag) */
    virtual void ShowRewardVideo(const std::string& tag) = 0;
    virtual void ShowInterstitial(const std::string& tag) = 0;
    engine::Event<const std::string&> advertOpened;
    engine::Event<const std::string&> advertClosed;
    engine::Event<const std::string&> advertRewarded;
    /// A show request found no advert to show (no opened or closed notification follows).
    engine::Event<const std::string&> advertFailedToShow;
    engine::Event<bool> rewardedAvailabilityChanged;

    /* REPORTS */
    virtual void LevelStarted(int level) = 0;
    virtual void LevelCompleted(int64_t level) = 0;
    virtual void LevelFailed(int64_t level) = 0;
    /// The runner's meta notifications, with the stage level as text.
    virtual void MetaStart(const std::string& level) = 0;
    virtual void MetaEnd(const std::string& level) = 0;

    /* PAGES */
    virtual void ShowRatingPrompt() = 0;
    virtual void ShowPrivacyPage() = 0;
};

}  // namespace game
