#include "engine/data/Json.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(JsonTest, ParsesOneValueAndKeepsMemberOrder) {
    std::string error;
    const std::optional<Json> json = ParseJson(R"( {"z": 1, "a": [true, null], "m": {"b": 2.5, "a": "x"}} )", &error);
    ASSERT_TRUE(json) << error;
    EXPECT_EQ(DumpJson(*json), R"({"z":1,"a":[true,null],"m":{"b":2.5,"a":"x"}})");
}

TEST(JsonTest, MalformedTextGivesNoneAndAMessage) {
    const std::vector<std::string> texts = {
        "", "{", R"({"a":})", R"({"a":1,})", "[1 2]", "{} {}", "// comment\n{}", "{'a':1}", "nul", "\"open",
        std::string("{\"a\":\"\xff\"}"), std::string(10000, '['),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 20));
        std::string error;
        EXPECT_FALSE(ParseJson(text, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(ParseJson(text));  // The message is optional.
    }
}

TEST(JsonTest, DumpNeverThrows) {
    Json json = Json::object();
    json["bad"] = std::string("a\xff" "b");
    json["nan"] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(DumpJson(json), "{\"bad\":\"a\xef\xbf\xbd" "b\",\"nan\":null}");
}

}  // namespace
}  // namespace engine
