#pragma once
// The engine's JSON value, with parsing and writing that never throw.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// JSON value whose objects keep their members in insertion order, so records and scenes keep declaration
/// order.
using Json = nlohmann::ordered_json;

/// Deepest nesting of arrays and objects ParseJson accepts: copying, comparing and writing a value recurse
/// once per level, so a deeper document could exhaust the stack.
inline constexpr int MaxJsonNesting = 1000;

/// Parses `text` as exactly one JSON value (no comments, nothing after it, at most MaxJsonNesting levels).
/// None on malformed text, with a message naming the byte position in `error` when given. Never throws.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

/// Writes `value` with no white space. Strings that are not valid UTF-8 get U+FFFD for the bad bytes; NaN and
/// infinities are written as null. Never throws.
std::string DumpJson(const Json& value);

}  // namespace engine
