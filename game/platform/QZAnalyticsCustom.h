#pragma once
// Fans one custom analytics event out to the three analytics services (PlatformServices::Analytics()), and
// passes level reports to the publisher SDK. Static.

#include <string>

#include "game/platform/PlatformTypes.h"

namespace game {

struct AnalyticsStartOptions;

class QZAnalyticsCustom {
  public:
    /// Starts the three services.
    static void Start(const AnalyticsStartOptions& options);
    /// Sends the event to each service: without parameters when `parameters` is null; else the first gets
    /// every value as text, the second the parameters as given, the third name and text-value pairs.
    static void AnalyticsCustom(const std::string& eventName, const AnalyticsParameters* parameters);

    /* LEVELS (the publisher SDK's reports; `level` is decimal text, `score` is not used) */
    static void LevelStarted(const std::string& level, int64_t score = 0);
    static void LevelComplete(const std::string& level, int64_t score = 0);
    static void LevelFinish(const std::string& level, int64_t score = 0);
    static void LevelFailed(const std::string& level, int64_t score = 0);

    /* REPORTS THAT NO SERVICE TAKES (kept for callers; they do nothing) */
    static void AllLevelsComplete() {}
    static void ContentUnlocked(const std::string& /*content*/) {}
    static void HighScoreUnlocked(int64_t /*score*/) {}
    static void HintUsage() {}
    static void InterstitalVideoClicked() {}
    static void InterstitialEnd() {}
    static void InterstitialFailedToDisplay() {}
    static void InterstitialShowRequest() {}
    static void InterstitialStart() {}
    static void LevelRestart(const std::string& /*level*/) {}
    static void LevelSkipped(const std::string& /*level*/) {}
    static void RewardVideoClicked() {}
    static void RewardVideoEnd() {}
    static void RewardVideoFailedToDisplay() {}
    static void RewardVideoRewardReceived() {}
    static void RewardVideoShowRequest() {}
    static void RewardVideoStart() {}
    static void RoundComplete(const std::string& /*round*/) {}
    static void RoundStarted(const std::string& /*round*/) {}
    static void TrackSessions() {}
    static void TutorialComplete() {}
    static void UpgradePurchase(const std::string& /*item*/) {}
    static void LevelStarted(const std::string& /*level*/, const AnalyticsParameters& /*parameters*/) {}
    static void LevelComplete(const std::string& /*level*/, const AnalyticsParameters& /*parameters*/) {}
    static void LevelFailed(const std::string& /*level*/, const AnalyticsParameters& /*parameters*/) {}
};

}  // namespace game
