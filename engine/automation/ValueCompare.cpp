/*
 * Compares an actual and an expected value, both given as text, by the rule CompareValues picks
 * for their kind. The comparers that parse share one pattern: expected text that does not parse is
 * an error with a message, while an actual value that does not parse just makes the check not
 * hold, even for !=. Numbers, enums and strings end in Order, which applies the operator once
 * equality has been decided.
 */
#include "engine/automation/ValueCompare.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

bool IsOrdering(CompareOp op) {
    return op != CompareOp::Equal && op != CompareOp::NotEqual;
}

// An empty message goes with a comparison that was carried out, whether it held or not. Error
// below also gives false, so only its message tells the two apart.
CompareResult Holds(bool equalOrOrdered) {
    return {equalOrOrdered, {}};
}

CompareResult Error(std::string message) {
    return {false, std::move(message)};
}

std::string Quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// Ordering for numbers; `equal` says whether the two count as equal (with or without tolerance).
bool Order(double a, double b, bool equal, CompareOp op) {
    // Equality outranks the raw order. If 1.0 and 1.00005 count as equal, Less is false and
    // LessEqual is true, although a < b.
    switch (op) {
        case CompareOp::Equal:
            return equal;
        case CompareOp::NotEqual:
            return !equal;
        case CompareOp::Less:
            return a < b && !equal;
        case CompareOp::LessEqual:
            return a < b || equal;
        case CompareOp::Greater:
            return a > b && !equal;
        case CompareOp::GreaterEqual:
            return a > b || equal;
    }
    return false;
}

CompareResult CompareNumbers(std::string_view actual, CompareOp op, std::string_view expected,
                             bool tolerant) {
    double a = 0, e = 0;
    if (!detail::ParseDouble(expected, e)) return Error(Quoted(expected) + " is not a number");
    if (!detail::ParseDouble(actual, a)) return Holds(false);
    // Infinities are only equal to themselves, whatever the tolerance says.
    const bool finite = std::isfinite(a) && std::isfinite(e);
    // An infinite operand would make the tolerance infinite too, and inf <= inf would then declare
    // 5 equal to infinity, so such pairs use plain ==.
    const bool equal = tolerant && finite ? std::abs(a - e) <= FloatTolerance(a, e) : a == e;
    return Holds(Order(a, e, equal, op));
}

// Replaces the contents of out with the parsed numbers. Text without components is refused, and
// after a failure out may hold the parts parsed so far, so it must not be used then.
bool ParseComponents(std::string_view text, std::vector<double>& out) {
    out.clear();
    for (const std::string& part : detail::SplitVectorText(text)) {
        double v = 0;
        if (!detail::ParseDouble(part, v)) return false;
        out.push_back(v);
    }
    return !out.empty();
}

CompareResult CompareVectors(std::string_view actual, CompareOp op, std::string_view expected, bool angles) {
    if (IsOrdering(op)) return Error(std::string("operator ") + ToString(op) + " does not apply to vectors");
    std::vector<double> a, e;
    if (!ParseComponents(expected, e)) return Error(Quoted(expected) + " is not a vector");
    if (!ParseComponents(actual, a)) return Holds(false);
    // A differing component count is an error and not an inequality, so a != check with the wrong
    // number of components fails with a message and does not pass by accident.
    if (a.size() != e.size()) {
        return Error(Quoted(expected) + " has " + std::to_string(e.size()) + " components, the value has " +
                     std::to_string(a.size()));
    }
    bool equal = true;
    for (size_t i = 0; i < a.size() && equal; ++i) {
        // Angles are compared one component at a time, not as rotations: (0, 180, 0) and (180, 0,
        // 180) describe the same rotation but count as different.
        if (angles) {
            // 359.9999 and 0 are the same angle.
            double d = std::fmod(std::abs(a[i] - e[i]), 360.0);
            // Takes the shorter way round the circle. For 359.9999 and 0 the remainder is
            // 359.9999, the other way is 0.0001, and that is within the limit; 725 and 5 leave a
            // remainder of 0.
            d = std::min(d, 360.0 - d);
            equal = d <= 1e-3;
        } else {
            equal = std::abs(a[i] - e[i]) <= FloatTolerance(a[i], e[i]);
        }
    }
    // One differing component is enough for != to hold, while == needs them all to match.
    return Holds(op == CompareOp::Equal ? equal : !equal);
}

CompareResult CompareColors(std::string_view actual, CompareOp op, std::string_view expected) {
    if (IsOrdering(op)) return Error(std::string("operator ") + ToString(op) + " does not apply to colours");
    Color a, e;
    if (!FieldTraits<Color>::FromText(expected, e)) return Error(Quoted(expected) + " is not a colour");
    if (!FieldTraits<Color>::FromText(actual, a)) return Holds(false);
    // Alpha is compared like the other channels, so colours that differ only in alpha are unequal.
    const float av[] = {a.r, a.g, a.b, a.a};
    const float ev[] = {e.r, e.g, e.b, e.a};
    bool equal = true;
    for (int i = 0; i < 4; ++i)
        equal = equal && std::abs(av[i] - ev[i]) <= FloatTolerance(av[i], ev[i]);
    return Holds(op == CompareOp::Equal ? equal : !equal);
}

// Tries the text as a number first and as a name second. A number is not checked against the
// enum's names, so one that no name stands for is still accepted.
std::optional<int64_t> EnumNumber(std::string_view text, const EnumInfo* info) {
    int64_t v = 0;
    if (detail::ParseInt64(text, v)) return v;
    if (info) return info->ValueOf(text);
    return std::nullopt;
}

CompareResult CompareEnums(std::string_view actual, CompareOp op, std::string_view expected,
                           const EnumInfo* info) {
    const auto e = EnumNumber(expected, info);
    if (!e) {
        return Error(Quoted(expected) + " is not a value of " +
                     (info ? info->name : std::string("the enum")));
    }
    const auto a = EnumNumber(actual, info);
    if (!a) return Holds(false);
    // Enums are ordered by their numbers. Equality is decided on the 64-bit integers, because the
    // conversion to double can make large neighbouring values look the same.
    return Holds(Order(double(*a), double(*e), *a == *e, op));
}

CompareResult CompareBools(std::string_view actual, CompareOp op, std::string_view expected) {
    if (IsOrdering(op))
        return Error(std::string("operator ") + ToString(op) + " does not apply to true/false");
    bool a = false, e = false;
    if (!detail::ParseBool(expected, e)) return Error(Quoted(expected) + " is not true or false");
    if (!detail::ParseBool(actual, a)) return Holds(false);
    return Holds(op == CompareOp::Equal ? a == e : a != e);
}

CompareResult CompareStrings(std::string_view actual, CompareOp op, std::string_view expected) {
    // The sign of compare is ordered against 0. Text goes byte by byte, so "10" is less than "9",
    // because '1' comes before '9'.
    const int c = actual.compare(expected);
    return Holds(Order(c, 0, c == 0, op));
}

}  // namespace

std::optional<CompareOp> ParseCompareOp(std::string_view text) {
    if (text == "==") return CompareOp::Equal;
    if (text == "!=") return CompareOp::NotEqual;
    if (text == "<") return CompareOp::Less;
    if (text == "<=") return CompareOp::LessEqual;
    if (text == ">") return CompareOp::Greater;
    if (text == ">=") return CompareOp::GreaterEqual;
    return std::nullopt;
}

const char* ToString(CompareOp op) {
    switch (op) {
        case CompareOp::Equal:
            return "==";
        case CompareOp::NotEqual:
            return "!=";
        case CompareOp::Less:
            return "<";
        case CompareOp::LessEqual:
            return "<=";
        case CompareOp::Greater:
            return ">";
        case CompareOp::GreaterEqual:
            return ">=";
    }
    return "?";
}

double FloatTolerance(double a, double b) {
    // The fixed part governs values near zero, where a purely relative limit would shrink to
    // nothing, and the relative part grows with size. For 1000 against 1000 the limit is 0.0001 +
    // 0.01 = 0.0101.
    return 1e-4 + 1e-5 * std::max(std::abs(a), std::abs(b));
}

CompareResult CompareValues(std::string_view actual, CompareOp op, std::string_view expected, CompareAs as,
                            const EnumInfo* enumInfo) {
    // Integer and Float share one comparer and differ only in the tolerance: against an actual 2,
    // an expected 2.00001 is equal as Float but not as Integer. enumInfo matters only to the Enum
    // case.
    switch (as) {
        case CompareAs::Integer:
            return CompareNumbers(actual, op, expected, false);
        case CompareAs::Float:
            return CompareNumbers(actual, op, expected, true);
        case CompareAs::Bool:
            return CompareBools(actual, op, expected);
        case CompareAs::String:
            return CompareStrings(actual, op, expected);
        case CompareAs::Vector:
            return CompareVectors(actual, op, expected, false);
        case CompareAs::Angles:
            return CompareVectors(actual, op, expected, true);
        case CompareAs::Color:
            return CompareColors(actual, op, expected);
        case CompareAs::Enum:
            return CompareEnums(actual, op, expected, enumInfo);
        case CompareAs::Object:
            // References are compared by their text, with no object lookup, so a shorter path to
            // the same object counts as different.
            if (IsOrdering(op)) {
                return Error(std::string("operator ") + ToString(op) + " does not apply to objects");
            }
            return CompareStrings(actual, op, expected);
    }
    // Reached only by a value outside the enum, since each case above returns.
    return Error("unknown comparison");
}

}  // namespace engine
