/*
 * Writes analytics to the log as readable text, with Line kept apart from Send so that the text
 * can be had without logging it.
 */
#include "game/platform/desktop/LogAnalyticsSink.h"

#include "engine/core/Log.h"

namespace game {

void LogAnalyticsSink::Start(const AnalyticsStartOptions& options) {
    engine::Log::Info(std::string("analytics: started (crash reports ") +
                      (options.crashReporting ? "on" : "off") + ", debug log " +
                      (options.debugLog ? "on" : "off") + ", in-app messages " +
                      (options.inAppMessaging ? "on" : "off") + ")");
}

std::string LogAnalyticsSink::Line(const std::string& eventName, const AnalyticsParameters* params) {
    std::string line = "analytics: " + eventName;
    if (params == nullptr) return line;
    // The first parameter follows a space and later ones a comma: name=A and level=2 after Upgrade
    // give "analytics: Upgrade name=A, level=2".
    const char* separator = " ";
    for (const auto& [key, value] : *params) {
        line += separator + key + "=" + AnalyticsValueText(value);
        separator = ", ";
    }
    return line;
}

void LogAnalyticsSink::Send(const std::string& eventName, const AnalyticsParameters* params) {
    engine::Log::Info(Line(eventName, params));
}

}  // namespace game
