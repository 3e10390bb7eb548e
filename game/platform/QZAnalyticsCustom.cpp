#include "game/platform/QZAnalyticsCustom.h"

#include <charconv>
#include <optional>

#include "engine/core/Log.h"
#include "game/platform/AnalyticsSink.h"
#include "game/platform/PlatformServices.h"
#include "game/platform/PublisherSdk.h"

namespace game {

namespace {

template <typename T>
std::optional<T> ParseLevel(const std::string& text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        engine::Log::Warning("level '" + text + "' is not a whole number; not reported");
        return std::nullopt;
    }
    return value;
}

}  // namespace

void QZAnalyticsCustom::Start(const AnalyticsStartOptions& options) {
    for (AnalyticsSink* sink : PlatformServices::Analytics())
        sink->Start(options);
}

void QZAnalyticsCustom::AnalyticsCustom(const std::string& eventName, const AnalyticsParameters* parameters) {
    const auto& sinks = PlatformServices::Analytics();
    if (parameters == nullptr) {
        for (AnalyticsSink* sink : sinks)
            sink->Send(eventName, nullptr);
        return;
    }
    const AnalyticsParameters asText = AnalyticsParametersAsText(*parameters);
    sinks[0]->Send(eventName, &asText);
    sinks[1]->Send(eventName, parameters);
    sinks[2]->Send(eventName, &asText);
}

void QZAnalyticsCustom::LevelStarted(const std::string& level, int64_t /*score*/) {
    if (auto n = ParseLevel<int>(level)) PlatformServices::Publisher().LevelStarted(*n);
}

void QZAnalyticsCustom::LevelComplete(const std::string& level, int64_t /*score*/) {
    if (auto n = ParseLevel<int64_t>(level)) PlatformServices::Publisher().LevelCompleted(*n);
}

void QZAnalyticsCustom::LevelFinish(const std::string& level, int64_t score) {
    LevelComplete(level, score);
}

void QZAnalyticsCustom::LevelFailed(const std::string& level, int64_t /*score*/) {
    if (auto n = ParseLevel<int64_t>(level)) PlatformServices::Publisher().LevelFailed(*n);
}

}  // namespace game
