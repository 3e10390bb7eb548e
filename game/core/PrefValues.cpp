/*
 * Reads an integer from the store whatever kind of value sits under the key. ReadInt picks a
 * conversion by the stored kind, holds the result in 64 bits, and only narrows to int once it is
 * known to lie within the caller's range. ParseInt64 handles text, and WarnRepaired logs the key
 * with the value used instead.
 */
#include "game/core/PrefValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/PrefStore.h"
#include "engine/data/Prefs.h"

namespace game {

namespace {

void WarnRepaired(std::string_view key, std::string_view found, int used) {
    engine::Log::Warning("Stored value of '" + std::string(key) + "' is " + std::string(found) + "; using " +
                         std::to_string(used));
}

}  // namespace

int PrefValues::ReadInt(std::string_view key, int defaultValue, int min, int max) {
    engine::PrefStore& store = engine::Prefs::Store();
    const auto kind = store.Kind(key);
    // An absent key is not a repair: the default goes back unlogged and without being clamped to
    // min and max.
    if (!kind) return defaultValue;

    int64_t value = defaultValue;
    switch (*kind) {
        case engine::PrefKind::Int:
            value = store.GetInt(key, defaultValue);
            break;
        case engine::PrefKind::Float: {
            const float f = store.GetFloat(key, 0.0f);
            if (!std::isfinite(f)) {
                WarnRepaired(key, "not a number", defaultValue);
                return defaultValue;
            }
            const double rounded = std::round(static_cast<double>(f));
            // Casting a double outside the int64_t range is undefined, so the limits, just inside
            // about ±9.22e18, are tested first. A stored 1e19 becomes the int64_t maximum and is
            // then clamped to max.
            value = rounded < -9.2e18  ? std::numeric_limits<int64_t>::min()
                    : rounded > 9.2e18 ? std::numeric_limits<int64_t>::max()
                                       : static_cast<int64_t>(rounded);
            WarnRepaired(key, "a float", static_cast<int>(std::clamp<int64_t>(value, min, max)));
            break;
        }
        case engine::PrefKind::String: {
            const std::string text = store.GetString(key);
            if (!ParseInt64(text, value)) {
                WarnRepaired(key, "text that is not a number", defaultValue);
                return defaultValue;
            }
            WarnRepaired(key, "text", static_cast<int>(std::clamp<int64_t>(value, min, max)));
            break;
        }
    }
    if (value < min || value > max) {
        const int clamped = static_cast<int>(std::clamp<int64_t>(value, min, max));
        WarnRepaired(key, std::to_string(value) + ", out of range", clamped);
        return clamped;
    }
    return static_cast<int>(value);
}

int PrefValues::SaturatingAdd(int a, int b) {
    // Widening one operand makes the addition 64-bit: 2147483647 + 1 gives 2147483648, which is
    // then clamped to 2147483647.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool PrefValues::ParseInt64(std::string_view text, int64_t& out) {
    if (text.empty() || text.front() == '+') return false;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must consume the whole text: "12a" yields 12 but stops at the "a", so it is refused
    // before out is written.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

}  // namespace game
