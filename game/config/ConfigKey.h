#pragma once
// Row keys made of several parts: "PaintedFactory1.WorkStation1:2" is the parts
// "PaintedFactory1.WorkStation1" and 2 joined with ":".

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

namespace game {

/// A value that can be part of a row key: text, or an integer (written in plain decimal).
template <class T>
concept ConfigKeyPart = std::convertible_to<const T&, std::string_view> ||
    (std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>);

/// Builds row keys and key prefixes from key parts.
class ConfigKey {
  public:
    /// Separator between the parts of a key.
    static constexpr char PartSeparator = ':';

    /// Appends the text form of one part.
    template <ConfigKeyPart T>
    static void Append(std::string& out, const T& part) {
        if constexpr (std::convertible_to<const T&, std::string_view>) {
            out += std::string_view(part);
        } else {
            char buffer[24];
            const auto written = std::to_chars(buffer, buffer + sizeof buffer, part);
            out.append(buffer, written.ptr);
        }
    }

    /// The parts joined with ":" ("Name", 3 gives "Name:3"; 7 alone gives "7").
    template <ConfigKeyPart... Parts>
    static std::string Join(const Parts&... parts) {
        std::string key;
        bool first = true;
        ((first ? void() : void(key += PartSeparator), Append(key, parts), first = false), ...);
        return key;
    }

    /// Each part followed by ":" ("A" gives "A:"; no parts give "").
    template <ConfigKeyPart... Parts>
    static std::string Prefix(const Parts&... parts) {
        std::string prefix;
        ((Append(prefix, parts), prefix += PartSeparator), ...);
        return prefix;
    }

    /// True when `key` followed by ":" starts with `prefix`.
    static bool MatchesPrefix(std::string_view key, std::string_view prefix) {
        if (key.size() >= prefix.size()) return key.substr(0, prefix.size()) == prefix;
        return key.size() + 1 == prefix.size() && prefix.substr(0, key.size()) == key &&
               prefix.back() == PartSeparator;
    }
};

}  // namespace game
