/*
 * Turns analytics parameters into all-text copies, keeping their order and any repeated names.
 */
#include "game/platform/PlatformTypes.h"

namespace game {

std::string AnalyticsValueText(const AnalyticsValue& value) {
    if (const int64_t* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
    // With two alternatives, a value that is no integer must be text; a third type would make
    // std::get throw.
    return std::get<std::string>(value);
}

AnalyticsParameters AnalyticsParametersAsText(const AnalyticsParameters& params) {
    AnalyticsParameters text;
    text.reserve(params.size());
    for (const auto& [key, value] : params)
        text.emplace_back(key, AnalyticsValueText(value));
    return text;
}

}  // namespace game
