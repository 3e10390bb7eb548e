#pragma once
// Analytics to the log: one information line per event ("analytics: Upgrade name=WashFactory1, level=2").

#include "game/platform/AnalyticsSink.h"

namespace game {

class LogAnalyticsSink : public AnalyticsSink {
  public:
    void Start(const AnalyticsStartOptions& options) override;
    void Send(const std::string& eventName, const AnalyticsParameters* params) override;
    /// The line written for an event.
    static std::string Line(const std::string& eventName, const AnalyticsParameters* params);
};

}  // namespace game
