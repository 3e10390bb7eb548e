#pragma once
// How the script console compares a value it read with the value an expectation names.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct EnumInfo;

/// The operators of `expect` and `expect-pref`.
enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

/// How the two texts are read before they are compared.
enum class CompareAs {
    Integer,  // whole numbers, compared exactly
    Float,    // numbers, == and != within FloatTolerance()
    Bool,     // true/false/1/0; == and != only
    String,   // plain text, ordered by bytes
    Vector,   // "(x, y, z)" component-wise within FloatTolerance(); == and != only
    Angles,   // Euler angles in degrees: a vector compared modulo 360
    Color,    // "(r, g, b, a)" or "#RRGGBB[AA]"; == and != only
    Enum,     // a registered enum: names or numbers, compared as numbers
    Object,   // object paths ("none" for no object), already in one form; == and != only
};

/// "==" -> Equal ... ">=" -> GreaterEqual; none for anything else.
std::optional<CompareOp> ParseCompareOp(std::string_view text);
/// The operator as a script writes it.
const char* ToString(CompareOp op);

/// Largest difference two floats may have and still be equal: 1e-4 plus 1e-5 of the larger magnitude.
double FloatTolerance(double a, double b);

/// Outcome of one comparison: whether it holds, or why the values cannot be compared that way.
struct CompareResult {
    bool holds = false;
    /// Set when the expected text does not parse as the value's kind or the operator does not apply to it.
    std::string error;
};

/// Compares `actual` (a value as the console prints it) with `expected` (as a script writes it). `enumInfo`
/// names the enum's values when `as` is Enum (without it only numbers compare).
CompareResult CompareValues(std::string_view actual, CompareOp op, std::string_view expected, CompareAs as,
                            const EnumInfo* enumInfo = nullptr);

}  // namespace engine
