// How the console's expectations compare values: a table per kind of value, and the operators' names.

#include "engine/automation/ValueCompare.h"

#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"

namespace {

using engine::CompareAs;
using engine::CompareOp;

struct Case {
    const char* actual;
    const char* op;
    const char* expected;
    CompareAs as;
    bool holds;
    bool error = false;  // the comparison cannot be made (bad expected value or operator)
};

TEST(ValueCompareTest, Table) {
    engine::EnumInfo space{"Space", {{"Self", 0}, {"World", 1}}};
    const Case cases[] = {
        // Whole numbers compare exactly.
        {"3", "==", "3", CompareAs::Integer, true},
        {"3", "==", "3.0", CompareAs::Integer, true},
        {"3", "==", "3.00001", CompareAs::Integer, false},
        {"3", "!=", "4", CompareAs::Integer, true},
        {"3", "<", "4", CompareAs::Integer, true},
        {"3", ">=", "3", CompareAs::Integer, true},
        {"3", ">", "3", CompareAs::Integer, false},
        {"-2", "<=", "-3", CompareAs::Integer, false},
        {"3", "==", "three", CompareAs::Integer, false, true},
        // Floats are equal within a small tolerance, and the ordering agrees with it.
        {"0.1", "==", "0.10001", CompareAs::Float, true},
        {"0.1", "==", "0.1002", CompareAs::Float, false},
        {"2.50001", "<=", "2.5", CompareAs::Float, true},
        {"2.50001", ">", "2.5", CompareAs::Float, false},
        {"2.49999", "<", "2.5", CompareAs::Float, false},
        {"2.4", "<", "2.5", CompareAs::Float, true},
        {"1000000", "==", "1000005", CompareAs::Float, true},
        {"1000000", "==", "1000050", CompareAs::Float, false},
        {"nan", "==", "nan", CompareAs::Float, false},
        {"inf", ">", "1e30", CompareAs::Float, true},
        {"1", "==", "", CompareAs::Float, false, true},
        // True and false, as words or numbers; no ordering.
        {"true", "==", "1", CompareAs::Bool, true},
        {"false", "!=", "true", CompareAs::Bool, true},
        {"true", "==", "yes", CompareAs::Bool, false, true},
        {"true", "<", "false", CompareAs::Bool, false, true},
        // Text by bytes.
        {"Gear Hollow", "==", "Gear Hollow", CompareAs::String, true},
        {"abc", "==", "ABC", CompareAs::String, false},
        {"abc", "<", "abd", CompareAs::String, true},
        {"", "==", "", CompareAs::String, true},
        // Vectors component-wise in any of the written forms; no ordering.
        {"(1, 2, 3)", "==", "1 2 3", CompareAs::Vector, true},
        {"(1, 2, 3)", "==", "[1,2,3.00001]", CompareAs::Vector, true},
        {"(1, 2, 3)", "!=", "(1, 2, 4)", CompareAs::Vector, true},
        {"(1, 2, 3)", "==", "(1, 2, 4)", CompareAs::Vector, false},
        {"(1, 2, 3)", "==", "(1, 2)", CompareAs::Vector, false, true},
        {"(1, 2, 3)", "<", "(1, 2, 3)", CompareAs::Vector, false, true},
        {"(1, 2, 3)", "==", "(1, x, 3)", CompareAs::Vector, false, true},
        // Angles wrap at 360.
        {"(0, 359.9999, 0)", "==", "(0, 0, 0)", CompareAs::Angles, true},
        {"(0, 90, 0)", "==", "(0, -270, 0)", CompareAs::Angles, true},
        {"(0, 90, 0)", "==", "(0, 91, 0)", CompareAs::Angles, false},
        // Colours: components or hex, alpha 1 when left out.
        {"(1, 0, 0, 1)", "==", "#FF0000", CompareAs::Color, true},
        {"(1, 0, 0, 1)", "==", "(1, 0, 0)", CompareAs::Color, true},
        {"(1, 0, 0, 1)", "!=", "#FF000080", CompareAs::Color, true},
        {"(1, 0, 0, 1)", "==", "red", CompareAs::Color, false, true},
        // Enums by name or number, ordered by number.
        {"World", "==", "World", CompareAs::Enum, true},
        {"World", "==", "1", CompareAs::Enum, true},
        {"Self", "<", "World", CompareAs::Enum, true},
        {"Self", "==", "World", CompareAs::Enum, false},
        {"7", "==", "7", CompareAs::Enum, true},  // a value without a name prints as its number
        {"World", "==", "Up", CompareAs::Enum, false, true},
        // Objects: paths in one form, no ordering.
        {"Site/Lamp", "==", "Site/Lamp", CompareAs::Object, true},
        {"none", "!=", "Site/Lamp", CompareAs::Object, true},
        {"none", "<", "Site/Lamp", CompareAs::Object, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.actual) + " " + c.op + " " + c.expected);
        const auto op = engine::ParseCompareOp(c.op);
        ASSERT_TRUE(op.has_value());
        const engine::CompareResult r = engine::CompareValues(c.actual, *op, c.expected, c.as, &space);
        EXPECT_EQ(!r.error.empty(), c.error) << r.error;
        EXPECT_EQ(r.holds, c.holds);
    }
}

TEST(ValueCompareTest, EnumNamesNeedTheEnumInfo) {
    const auto r = engine::CompareValues("World", CompareOp::Equal, "World", CompareAs::Enum, nullptr);
    EXPECT_FALSE(r.error.empty()) << "without names only numbers compare";
    EXPECT_TRUE(engine::CompareValues("1", CompareOp::Equal, "1", CompareAs::Enum, nullptr).holds);
}

TEST(ValueCompareTest, OperatorNames) {
    for (const char* name : {"==", "!=", "<", "<=", ">", ">="}) {
        const auto op = engine::ParseCompareOp(name);
        ASSERT_TRUE(op.has_value()) << name;
        EXPECT_STREQ(engine::ToString(*op), name);
    }
    for (const char* bad : {"=", "=>", "<>", "", "eq", "== "})
        EXPECT_FALSE(engine::ParseCompareOp(bad).has_value()) << bad;
}

}  // namespace
