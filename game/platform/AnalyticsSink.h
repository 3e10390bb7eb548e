#pragma once
// One analytics service that receives the game's custom events (QZAnalyticsCustom fans each event out to
// three of them). On desktop: the log, JSON lines in the data folder and an in-memory record.

#include <string>

#include "game/platform/PlatformTypes.h"

namespace game {

/// How the analytics services are started. The key is handed over for the service's own use only: it is
/// never logged or written anywhere.
struct AnalyticsStartOptions {
    std::string apiKey;
    bool crashReporting = true;
    bool debugLog = true;
    bool inAppMessaging = true;
};

class AnalyticsSink {
  public:
    virtual ~AnalyticsSink() = default;
    /// Starts the service; events sent before are kept or dropped as the service sees fit.
    virtual void Start(const AnalyticsStartOptions& /*options*/) {}
    /// One custom event; `params` is null for an event sent without a parameter map.
    virtual void Send(const std::string& eventName, const AnalyticsParameters* params) = 0;
};

}  // namespace game
