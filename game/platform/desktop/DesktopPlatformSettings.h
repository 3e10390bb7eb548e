#pragma once
// How the desktop stand-ins of the platform's services behave: where they keep their files, whether adverts
// are available, how long the publisher SDK takes to get ready, what the bridge reports as the device.

#include <optional>
#include <string>
#include <string_view>

namespace game {

/// Advert availability of the desktop advert service (--ads).
enum class AdsMode {
    /// Every request finds an advert.
    Always,
    /// No request finds one.
    Never,
    /// Every other request finds none, starting with the second (deterministic).
    Flaky,
};

struct DesktopPlatformSettings {
    /// The data folder for remote-settings.json, analytics.jsonl and the store's records; empty keeps
    /// everything in memory and writes nothing.
    std::string dataDir;
    AdsMode ads = AdsMode::Always;
    /// Real seconds from the publisher SDK's start to its ready notification.
    double readyDelaySeconds = 0.5;
    /// What the bridge reports as the Android SDK level (-1: not reported).
    int sdkVersion = -1;
    /// Real seconds a rewarded advert runs before it counts as watched.
    double rewardedSeconds = 5;
    /// Real seconds an interstitial runs before its close button appears.
    double interstitialSeconds = 3;
    /// The channel name the bridge reports.
    std::string channel = "desktop";

    /// The settings for the running app: its data folder and --ads; the defaults when no app runs.
    static DesktopPlatformSettings FromRunningApp();
    /// "always", "never" or "flaky"; none for anything else.
    static std::optional<AdsMode> ParseAdsMode(std::string_view text);
    static const char* AdsModeName(AdsMode mode);
};

}  // namespace game
