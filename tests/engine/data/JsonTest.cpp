/*
 * Checks the parsing and writing of JSON text. ParseJson gives one whole value or nothing, with a
 * message if the caller wants it, and DumpJson writes a value back without spaces in the member
 * order it was read in. Nesting has a limit, and content that JSON text cannot hold is replaced on
 * writing instead of raising an error.
 */
#include "engine/data/Json.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(JsonTest, ParsesOneValueAndKeepsMemberOrder) {
    std::string error;
    const std::optional<Json> json =
        ParseJson(R"( {"z": 1, "a": [true, null], "m": {"b": 2.5, "a": "x"}} )", &error);
    ASSERT_TRUE(json) << error;
    EXPECT_EQ(DumpJson(*json), R"({"z":1,"a":[true,null],"m":{"b":2.5,"a":"x"}})");
}

TEST(JsonTest, MalformedTextGivesNoneAndAMessage) {
    const std::vector<std::string> texts = {
        "",
        "{",
        R"({"a":})",
        R"({"a":1,})",
        "[1 2]",
        "{} {}",
        "// comment\n{}",
        "{'a':1}",
        "nul",
        "\"open",
        std::string("{\"a\":\"\xff\"}"),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 20));
        std::string error;
        EXPECT_FALSE(ParseJson(text, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(ParseJson(text));  // The message is optional.
    }
}

TEST(JsonTest, NestingIsLimitedSoThatValuesAreSafeToCopyAndWrite) {
    // The brackets inside the string must not count as levels.
    const auto nested = [](int levels) {
        // For 2 levels this gives [["[{"]].
        return std::string(levels, '[') + "\"[{\"" + std::string(levels, ']');
    };
    const std::optional<Json> deepest = ParseJson(nested(MaxJsonNesting));
    ASSERT_TRUE(deepest);
    const Json copy = *deepest;
    EXPECT_EQ(copy, *deepest);
    EXPECT_EQ(DumpJson(copy), nested(MaxJsonNesting));
    std::string error;
    EXPECT_FALSE(ParseJson(nested(MaxJsonNesting + 1), &error));
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
    // Extreme depth must be refused as well, not followed until the stack runs out.
    EXPECT_FALSE(ParseJson(std::string(200000, '[') + std::string(200000, ']'), &error));
}

TEST(JsonTest, DumpNeverThrows) {
    Json json = Json::object();
    // The literal is split because b is a hex digit and would be taken as part of \xff. That byte
    // is not valid UTF-8 and comes out as U+FFFD, the bytes ef bf bd.
    json["bad"] = std::string(
        "a\xff"
        "b");
    json["nan"] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(DumpJson(json),
              "{\"bad\":\"a\xef\xbf\xbd"
              "b\",\"nan\":null}");
}

}  // namespace
}  // namespace engine
