#pragma once
// How the desktop stand-ins of the platform's services behave: where they keep their files, whether adverts
// are available, how long the publisher SDK takes to get ready, what the bridge reports as the device.
//
// A running game takes them from desktop-platform.json in its data folder when there is one, then from the
// command line (--ads, --sdk-level, --sdk-ready), which wins:
//   {"sdkLevel": 24, "sdkReadySeconds": 12, "ads": "flaky", "moneyBox": true}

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
    /// A tester's switch: the money box stand shows (it is off in the game as shipped).
    bool moneyBox = false;

    /// The file of the data folder a tester may write; nothing makes it.
    static constexpr const char* FileName = "desktop-platform.json";

    /// The settings for the running app: its data folder, desktop-platform.json there, then --ads,
    /// --sdk-level and --sdk-ready; the defaults when no app runs.
    static DesktopPlatformSettings FromRunningApp();
    /// Takes what the text of a desktop-platform.json sets; a malformed file, an unknown key or a bad value
    /// is logged (naming `where`) and leaves the settings as they were.
    void ApplyFile(const std::string& text, const std::string& where);
    /// "always", "never" or "flaky"; none for anything else.
    static std::optional<AdsMode> ParseAdsMode(std::string_view text);
    static const char* AdsModeName(AdsMode mode);
};

}  // namespace game
