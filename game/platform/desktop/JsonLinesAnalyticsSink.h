#pragma once
// Analytics as JSON lines appended to analytics.jsonl in the data folder, one object per event:
//   {"event":"Upgrade","realtime":12.5,"params":{"name":"WashFactory1","level":2}}
// ("params" is left out for an event sent without parameters). Nothing is written without a data folder.

#include <fstream>
#include <string>

#include "game/platform/AnalyticsSink.h"

namespace game {

class JsonLinesAnalyticsSink : public AnalyticsSink {
  public:
    static constexpr const char* FileName = "analytics.jsonl";

    /// Writes into `dataDir` (nothing when empty).
    explicit JsonLinesAnalyticsSink(std::string dataDir);
    void Send(const std::string& eventName, const AnalyticsParameters* params) override;
    /// The line written for an event at `realtime` seconds (without the line break).
    static std::string Line(const std::string& eventName, const AnalyticsParameters* params, double realtime);

  private:
    std::string dataDir_;
    std::ofstream out_;
    bool failed_ = false;
};

}  // namespace game
