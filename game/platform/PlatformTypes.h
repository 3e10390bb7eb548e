#pragma once
// Small shared types of the platform bridge: analytics parameters, and the registration of the platform's,
// start-up's and sound's component types.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace game {

/// One analytics parameter value: an integer or a text (a flag is sent as "true" or "false"). The game data
/// declares the same two aliases; they must stay identical.
using AnalyticsValue = std::variant<int64_t, std::string>;
/// Analytics parameters by name, in the order they were given ({{"time", int64_t{12}}, {"day", int64_t{3}}}).
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

/// The text form of a parameter value: integers in decimal, texts as they are.
std::string AnalyticsValueText(const AnalyticsValue& value);
/// The same parameters with every value turned into text.
AnalyticsParameters AnalyticsParametersAsText(const AnalyticsParameters& params);

}  // namespace game
