#pragma once
// The text rules of the content tables: how a table text splits into rows and fields, and how a field reads
// as a number or a flag.
//
// A table text is rows joined by "%-%", each row fields joined by "%^%". Nothing else is special: there is no
// quoting or escaping, and white space and line breaks belong to the field they stand in.
//
// Numbers accept, in this order: surrounding white space (tab, line feed, vertical tab, form feed, carriage
// return, space); either parentheses around the number (a negative value) or one sign, leading or trailing;
// digits with "," thousands separators after the first digit; a "." and fraction digits; an exponent ("e" or
// "E", an optional sign, digits). "1,000" is 1000, "(5)" and "5-" are -5, ".5" is 0.5, "1.5e1" is 15. An
// integer must come out whole and fit in 32 bits ("2.0" is 2, "2.5" does not parse); a float must be finite.
// Flags are "true" or "false" in any letter case with surrounding white space.

#include <optional>
#include <string_view>
#include <vector>

namespace game {

/// Splitting and field conversion for table texts; pure functions, any thread.
class ConfigParse {
  public:
    /// Separator between two rows.
    static constexpr std::string_view RowSeparator = "%-%";
    /// Separator between two fields of a row.
    static constexpr std::string_view FieldSeparator = "%^%";

    /// Replaces `out` with the pieces of `text` between occurrences of `separator`, empty pieces kept
    /// ("a%^%%^%b" gives "a", "", "b"; "" gives one empty piece). The pieces view `text`.
    static void Split(std::string_view text, std::string_view separator, std::vector<std::string_view>& out);

    /// The field as a 32-bit integer, or none when it does not parse (see the rules above).
    static std::optional<int> TryParseInt(std::string_view field);
    /// The field as a finite float, or none when it does not parse.
    static std::optional<float> TryParseFloat(std::string_view field);
    /// The field as a flag, or none when it is neither "true" nor "false" (any case, white space around).
    static std::optional<bool> TryParseBool(std::string_view field);

    /// The field as an integer; 0 when it does not parse.
    static int ParseInt(std::string_view field) { return TryParseInt(field).value_or(0); }
    /// The field as a float; 0 when it does not parse.
    static float ParseFloat(std::string_view field) { return TryParseFloat(field).value_or(0.0f); }
    /// The field as a flag; false when it does not parse.
    static bool ParseBool(std::string_view field) { return TryParseBool(field).value_or(false); }
};

}  // namespace game
