/*
 * Checks how the text of a single table field becomes an int, a float or a flag, and how a text is
 * cut at a separator. Each number or flag case runs through two entry points: the TryParse form,
 * which returns nullopt for a text it refuses, and the plain Parse form, which turns that refusal
 * into 0 or false. The tables of cases therefore spell out the accepted grammar, and a change to
 * the parser shows up as the one text that reads differently.
 */
#include "game/config/ConfigParse.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {
namespace {

struct IntCase {
    std::string_view text;
    std::optional<int> value;
};

TEST(ConfigParseTest, IntegersFollowTheNumberRules) {
    // Commas may stand anywhere after the first digit, and a sign may lead, trail or be written as
    // parentheses, but only one of these at a time. The exponent is applied before the
    // whole-number check: 1500e-2 is 15 and passes, while 15e-1 is 1.5 and is refused.
    const IntCase cases[] = {
        {"42", 42},
        {" 42 ", 42},
        {"\t7\r\n", 7},
        {"1,000", 1000},
        {"1,2,3", 123},
        {"1,000,000", 1000000},
        {"-3", -3},
        {"+3", 3},
        {"3-", -3},
        {"3+", 3},
        {"(12)", -12},
        {"000123", 123},
        {"2.0", 2},
        {"2.000", 2},
        {"1.", 1},
        {".0", 0},
        {"-0", 0},
        {"1e3", 1000},
        {"1E3", 1000},
        {"1.5e1", 15},
        {"1500e-2", 15},
        {"0e999999", 0},
        {"12345678900000000000e-10", 1234567890},
        {"12345678901234567890e-10", std::nullopt},
        {"2147483647", std::numeric_limits<int>::max()},
        {"-2147483648", std::numeric_limits<int>::min()},
        // Does not parse, so reads as 0.
        {"2.5", std::nullopt},
        {"15e-1", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"1 000", std::nullopt},
        {",5", std::nullopt},
        {"0x10", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"()", std::nullopt},
        {"(-1)", std::nullopt},
        {"+-1", std::nullopt},
        {"-1-", std::nullopt},
        {"( 1)", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999", std::nullopt},
        {"1e99999999999999999999", std::nullopt},
        {"True", std::nullopt},
    };
    for (const IntCase& c : cases) {
        // Only the Try form tells a written 0 from a refused text; ParseInt gives 0 for both.
        EXPECT_EQ(ConfigParse::TryParseInt(c.text), c.value) << "'" << c.text << "'";
        EXPECT_EQ(ConfigParse::ParseInt(c.text), c.value.value_or(0)) << "'" << c.text << "'";
    }
}

struct FloatCase {
    std::string_view text;
    std::optional<float> value;
};

TEST(ConfigParseTest, FloatsFollowTheNumberRules) {
    // Too small and too large differ: 1e-60 quietly becomes 0, while 1e39 is refused instead of
    // becoming infinity. 3.4028234e38 lies just below the largest float and rounds to it.
    const FloatCase cases[] = {
        {"2.5", 2.5f},
        {"3", 3.0f},
        {" 0.1 ", 0.1f},
        {"1,234.5", 1234.5f},
        {"(1.5)", -1.5f},
        {"1.5-", -1.5f},
        {"-0.25", -0.25f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"1e-2", 0.01f},
        {"2.5E+3", 2500.0f},
        {"3.4028234e38", std::numeric_limits<float>::max()},
        {"1e-60", 0.0f},
        {"0.00000000000000000000000000000000000000000000000001", 0.0f},
        {"abc", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e39", std::nullopt},
        {"NaN", std::nullopt},
        {"Infinity", std::nullopt},
        {"", std::nullopt},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(ConfigParse::TryParseFloat(c.text), c.value) << "'" << c.text << "'";
        EXPECT_EQ(ConfigParse::ParseFloat(c.text), c.value.value_or(0.0f)) << "'" << c.text << "'";
    }
}

struct BoolCase {
    std::string_view text;
    std::optional<bool> value;
};

TEST(ConfigParseTest, FlagsAreTrueOrFalseInAnyCase) {
    // White space around the word is dropped, but none is allowed inside it, and numbers are not
    // flags.
    const BoolCase cases[] = {
        {"True", true},          {"true", true},          {"TRUE", true},     {" true ", true},
        {"\ttrue\n", true},      {"False", false},        {"fAlSe", false},   {"1", std::nullopt},
        {"0", std::nullopt},     {"yes", std::nullopt},   {"", std::nullopt}, {"tru", std::nullopt},
        {"true!", std::nullopt}, {"t rue", std::nullopt},
    };
    for (const BoolCase& c : cases) {
        EXPECT_EQ(ConfigParse::TryParseBool(c.text), c.value) << "'" << c.text << "'";
        EXPECT_EQ(ConfigParse::ParseBool(c.text), c.value.value_or(false)) << "'" << c.text << "'";
    }
}

struct SplitCase {
    std::string_view text;
    std::vector<std::string_view> pieces;
};

TEST(ConfigParseTest, SplittingKeepsEmptyPiecesAndEverythingElse) {
    // A text with n separators gives n + 1 pieces, so an empty text gives one empty piece.
    // Matching goes from the left and does not reuse characters: in %^%^% the first three are the
    // separator and ^% is left over.
    const SplitCase cases[] = {
        {"a%^%b", {"a", "b"}}, {"a%^%%^%b", {"a", "", "b"}},      {"", {""}},
        {"%^%", {"", ""}},     {" a \n%^%\tb", {" a \n", "\tb"}}, {"a%^b%^", {"a%^b%^"}},
        {"%^%^%", {"", "^%"}},
    };
    // The same vector serves each case without being cleared here, so Split has to replace the old
    // pieces rather than append to them.
    std::vector<std::string_view> pieces;
    for (const SplitCase& c : cases) {
        ConfigParse::Split(c.text, ConfigParse::FieldSeparator, pieces);
        EXPECT_EQ(pieces, c.pieces) << "'" << c.text << "'";
    }
}

}  // namespace
}  // namespace game
