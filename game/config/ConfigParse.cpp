#include "game/config/ConfigParse.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace game {
namespace {

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view TrimWhite(std::string_view s) {
    while (!s.empty() && IsWhite(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back()))
        s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number taken apart: the integer digits (still holding their thousands separators), the fraction digits,
// the exponent and the sign. The parts view the field, so reading a number allocates nothing.
struct Number {
    bool negative = false;
    std::string_view intPart;
    std::string_view fracPart;
    int64_t exponent = 0;
};

// Exponents beyond this cannot change whether a value fits in a float or an int; clamping keeps the
// arithmetic below from overflowing on "1e99999999999999999999".
constexpr int64_t ExponentClamp = 100000;

std::optional<Number> Decompose(std::string_view text) {
    std::string_view s = TrimWhite(text);
    Number n;
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        n.negative = true;
        s = s.substr(1, s.size() - 2);
    } else if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        n.negative = s.front() == '-';
        s.remove_prefix(1);
    } else if (!s.empty() && (s.back() == '+' || s.back() == '-')) {
        n.negative = s.back() == '-';
        s.remove_suffix(1);
    }
    size_t i = 0;
    // Integer part: a digit first, then digits and thousands separators.
    if (i < s.size() && IsDigit(s[i])) {
        while (i < s.size() && (IsDigit(s[i]) || s[i] == ','))
            ++i;
        n.intPart = s.substr(0, i);
    }
    if (i < s.size() && s[i] == '.') {
        const size_t from = ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i;
        n.fracPart = s.substr(from, i - from);
    }
    if (n.intPart.empty() && n.fracPart.empty()) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativeExponent = s[i++] == '-';
        if (i >= s.size() || !IsDigit(s[i])) return std::nullopt;
        while (i < s.size() && IsDigit(s[i])) {
            if (n.exponent < ExponentClamp) n.exponent = n.exponent * 10 + (s[i] - '0');
            ++i;
        }
        if (negativeExponent) n.exponent = -n.exponent;
    }
    if (i != s.size()) return std::nullopt;
    return n;
}

// Walks the digits of a number in order, integer part first, thousands separators skipped.
template <class F>
void ForEachDigit(const Number& n, F&& f) {
    int64_t index = 0;
    for (char c : n.intPart) {
        if (c != ',') f(index++, c);
    }
    for (char c : n.fracPart)
        f(index++, c);
}

int64_t IntDigitCount(const Number& n) {
    int64_t count = 0;
    for (char c : n.intPart)
        count += c != ',' ? 1 : 0;
    return count;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

}  // namespace

void ConfigParse::Split(std::string_view text, std::string_view separator,
                        std::vector<std::string_view>& out) {
    out.clear();
    if (separator.empty()) {
        out.push_back(text);
        return;
    }
    // memchr for the separator's first character, then a compare: big texts split at memory speed.
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* pieceStart = begin;
    const char* at = begin;
    while (static_cast<size_t>(end - at) >= separator.size()) {
        const void* hit =
            std::memchr(at, separator.front(), static_cast<size_t>(end - at) - separator.size() + 1);
        if (hit == nullptr) break;
        at = static_cast<const char*>(hit);
        if (std::memcmp(at, separator.data(), separator.size()) == 0) {
            out.emplace_back(pieceStart, static_cast<size_t>(at - pieceStart));
            at += separator.size();
            pieceStart = at;
        } else {
            ++at;
        }
    }
    out.emplace_back(pieceStart, static_cast<size_t>(end - pieceStart));
}

std::optional<int> ConfigParse::TryParseInt(std::string_view field) {
    const std::optional<Number> n = Decompose(field);
    if (!n) return std::nullopt;
    // The decimal point sits after `point` digits (it may lie before or beyond them).
    const int64_t point = IntDigitCount(*n) + n->exponent;
    int64_t first = -1;
    bool fractional = false;
    ForEachDigit(*n, [&](int64_t i, char c) {
        if (c == '0') return;
        if (first < 0) first = i;
        if (i >= point) fractional = true;
    });
    if (first < 0) return 0;
    if (fractional || point - first > 10) return std::nullopt;
    int64_t value = 0;
    int64_t taken = 0;
    ForEachDigit(*n, [&](int64_t i, char c) {
        if (i >= first && i < point) {
            value = value * 10 + (c - '0');
            ++taken;
        }
    });
    // Digits the exponent moves past the written ones are zeros.
    for (; taken < point - first; ++taken)
        value *= 10;
    if (n->negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<float> ConfigParse::TryParseFloat(std::string_view field) {
    const std::optional<Number> n = Decompose(field);
    if (!n) return std::nullopt;
    // "-ddd.ddde<exponent>": short numbers stay within the string's own buffer.
    std::string canonical;
    canonical.reserve(n->intPart.size() + n->fracPart.size() + 12);
    if (n->negative) canonical += '-';
    if (n->intPart.empty()) canonical += '0';
    for (char c : n->intPart) {
        if (c != ',') canonical += c;
    }
    if (!n->fracPart.empty()) {
        canonical += '.';
        canonical += n->fracPart;
    }
    char exponent[24];
    exponent[0] = 'e';
    const auto written = std::to_chars(exponent + 1, exponent + sizeof exponent, n->exponent);
    canonical.append(exponent, written.ptr);
    float value = 0.0f;
    const auto result = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // A value below 1 is out of range only by being too small to represent: it reads as zero. Anything
        // larger is too big for a float and does not parse.
        int64_t first = -1;
        ForEachDigit(*n, [&](int64_t i, char c) {
            if (c != '0' && first < 0) first = i;
        });
        if (first < 0 || IntDigitCount(*n) + n->exponent - first <= 0) return n->negative ? -0.0f : 0.0f;
        return std::nullopt;
    }
    if (result.ec != std::errc() || result.ptr != canonical.data() + canonical.size()) return std::nullopt;
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<bool> ConfigParse::TryParseBool(std::string_view field) {
    std::string_view s = field;
    while (!s.empty() && (IsWhite(s.front()) || s.front() == '\0'))
        s.remove_prefix(1);
    while (!s.empty() && (IsWhite(s.back()) || s.back() == '\0'))
        s.remove_suffix(1);
    if (EqualsIgnoreCase(s, "true")) return true;
    if (EqualsIgnoreCase(s, "false")) return false;
    return std::nullopt;
}

}  // namespace game
