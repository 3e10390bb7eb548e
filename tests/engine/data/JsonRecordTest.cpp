/*
 * Checks that structs listed with GH_RECORD turn into JSON text and back without loss, and how far
 * bad input reaches. Sample records go through ToJson and FromJson, and the results are compared
 * by ==, by text or by bits. A field of the wrong type is skipped with a warning while the rest is
 * still read, whereas malformed text or a value that is not an object fails the call and leaves
 * the record as it was. Warnings are read from the shared log capture, so the fixture clears it
 * before each test and the loops over bad input before each case.
 */
#include "engine/data/JsonRecord.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The values have a gap, so a 7 written for Chrome shows that the number is used and not the
// position in the list.
enum class Paint { Red = 0, Green = 1, Chrome = 7 };
// One byte wide, so 300 in the data is out of range although it fits an int.
enum Badge : std::uint8_t { BadgeNone = 0, BadgeGold = 200 };

struct Lap {
    float time = 0.0f;
    int checkpoint = -1;
    bool operator==(const Lap&) const = default;
};
GH_RECORD(Lap, time, checkpoint);

// Gathers the kinds of field under test in one record. Several defaults are not zero, so a field
// that was missing or refused can be told from one that was reset to zero.
struct Car {
    std::string id = "van";
    int level = 1;
    std::int64_t mileage = 0;
    bool unlocked = false;
    float speed = 1.5f;
    double odometer = 0.0;
    Paint paint = Paint::Red;
    Badge badge = BadgeNone;
    glm::vec2 decal{0.0f, 0.0f};
    glm::vec3 position{1.0f, 2.0f, 3.0f};
    std::vector<int> upgrades;
    std::vector<std::string> stickers;
    std::vector<bool> flags;
    std::vector<Lap> laps;
    std::vector<std::vector<float>> splits;
    Lap best;
    bool operator==(const Car&) const = default;
};
GH_RECORD(Car, id, level, mileage, unlocked, speed, odometer, paint, badge, decal, position, upgrades,
          stickers, flags, laps, splits, best);

struct Item {
    std::string id = "a";
    int count = 3;
};
GH_RECORD(Item, id, count);

// Declared out of alphabetical order on purpose.
struct Ordered {
    int zeta = 1;
    int alpha = 2;
    int mid = 3;
};
GH_RECORD(Ordered, zeta, alpha, mid);

// Each default equals its field's number, so a field that was dropped or swapped shows up in the
// written text.
struct Wide {
    int f01 = 1, f02 = 2, f03 = 3, f04 = 4, f05 = 5, f06 = 6, f07 = 7, f08 = 8, f09 = 9, f10 = 10, f11 = 11;
    int f12 = 12, f13 = 13, f14 = 14, f15 = 15, f16 = 16, f17 = 17, f18 = 18, f19 = 19, f20 = 20, f21 = 21;
    int f22 = 22, f23 = 23, f24 = 24, f25 = 25, f26 = 26, f27 = 27, f28 = 28, f29 = 29, f30 = 30, f31 = 31;
    int f32 = 32;
    bool operator==(const Wide&) const = default;
};
GH_RECORD(Wide, f01, f02, f03, f04, f05, f06, f07, f08, f09, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
          f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32);

class JsonRecordTest : public ::testing::Test {
  protected:
    // The captured log does not belong to the fixture, so lines left by an earlier test would fail
    // the checks that expect an empty log.
    void SetUp() override { Log::ClearCapture(); }
};

TEST_F(JsonRecordTest, WritesFieldsInDeclarationOrderWithoutWhiteSpace) {
    EXPECT_EQ(ToJson(Item{}), R"({"id":"a","count":3})");
    EXPECT_EQ(ToJson(Ordered{}), R"({"zeta":1,"alpha":2,"mid":3})");
    EXPECT_EQ(ToJson(Car{}),
              R"({"id":"van","level":1,"mileage":0,"unlocked":false,"speed":1.5,"odometer":0.0,"paint":0,)"
              R"("badge":0,"decal":{"x":0.0,"y":0.0},"position":{"x":1.0,"y":2.0,"z":3.0},"upgrades":[],)"
              R"("stickers":[],"flags":[],"laps":[],"splits":[],"best":{"time":0.0,"checkpoint":-1}})");
    const std::string wide = ToJson(Wide{});
    EXPECT_TRUE(wide.starts_with(R"({"f01":1,"f02":2,)")) << wide;
    EXPECT_TRUE(wide.ends_with(R"(,"f31":31,"f32":32})")) << wide;
}

TEST_F(JsonRecordTest, RecordsRoundTrip) {
    Car extremes;
    // The nul is added as a one-character string with an explicit length, since a literal
    // converted to std::string ends at its first nul.
    extremes.id = "quote\" backslash\\ newline\n tab\t nul" + std::string(1, '\0') + " \xe2\x9a\x99";
    extremes.level = std::numeric_limits<int>::min();
    extremes.mileage = std::numeric_limits<std::int64_t>::max();
    extremes.unlocked = true;
    extremes.speed = std::numeric_limits<float>::denorm_min();
    extremes.odometer = 5e-324;
    extremes.paint = Paint::Chrome;
    extremes.badge = BadgeGold;
    extremes.decal = {-0.25f, 1e-7f};
    extremes.position = {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(), 0.1f};
    extremes.upgrades = {std::numeric_limits<int>::min(), 0, std::numeric_limits<int>::max()};
    // The last sticker looks like JSON itself and must come back as plain text, not as an object.
    extremes.stickers = {"", "star", "{\"not\":\"json\"}"};
    extremes.flags = {true, false, true};
    extremes.laps = {{12.5f, 1}, {0.3f, 2}, {}};
    extremes.splits = {{}, {1.0f / 3.0f, 2.0f / 3.0f}};
    extremes.best = {9.75f, 3};
    Car negative;
    negative.mileage = std::numeric_limits<std::int64_t>::min();
    negative.odometer = -1.7976931348623157e308;
    // -0.0 == 0.0 holds, so comparing the records cannot show a lost sign. Writing the record
    // again and comparing the text can, when the sign is lost in reading.
    negative.speed = -0.0f;
    negative.level = -1;
    const std::vector<std::pair<const char*, Car>> cases = {
        {"defaults", Car{}}, {"extremes", extremes}, {"negatives", negative}};
    for (const auto& [name, car] : cases) {
        SCOPED_TRACE(name);
        const std::string text = ToJson(car);
        Car read;
        read.laps = {{1.0f, 1}};  // Replaced, not appended to.
        ASSERT_TRUE(FromJson(text, read)) << text;
        EXPECT_EQ(read, car) << text;
        EXPECT_EQ(ToJson(read), text);
        // FromJson returns true even when it skips a field, so a captured line counts as a failure
        // too.
        for (const LogLine& line : Log::Captured())
            ADD_FAILURE() << line.text;
    }
}

TEST_F(JsonRecordTest, FloatsRoundTripBitForBitInShortForm) {
    EXPECT_EQ(ToJson(Lap{0.1f, 0}), R"({"time":0.1,"checkpoint":0})");
    // Eight digits are needed here: 0.3333333 would read back as a neighbouring float.
    EXPECT_EQ(ToJson(Lap{1.0f / 3.0f, 0}), R"({"time":0.33333334,"checkpoint":0})");
    std::vector<float> values = {
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::denorm_min(),
        std::nextafter(std::numeric_limits<float>::max(), 0.0f),
        -0.0f,
        16777217.0f,
        0.3f,
        1e-7f,
        123456.79f,
    };
    // A fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937 random(20240611);
    while (values.size() < 5000) {
        // Random bits, unlike random numbers from a range, spread the values over the exponents
        // from denormal to huge. Infinities and NaNs are dropped, so the loop goes on until 5000
        // finite values are there.
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(value)) values.push_back(value);
    }
    for (const float value : values) {
        Lap read;
        const std::string text = ToJson(Lap{value, 0});
        ASSERT_TRUE(FromJson(text, read)) << text;
        // Bits are compared because == would let -0.0 pass for 0.0.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(read.time), std::bit_cast<std::uint32_t>(value)) << text;
    }
}

TEST_F(JsonRecordTest, MissingFieldsKeepTheirValues) {
    Car car;
    ASSERT_TRUE(FromJson("{}", car));
    EXPECT_EQ(car, Car{});
    // Nested records are merged as well: best.checkpoint stays -1, and position keeps x = 1 and z
    // = 3.
    ASSERT_TRUE(FromJson(R"({"level":5,"unknownField":[1,2],"best":{"time":2.5},"position":{"y":9}})", car));
    Car expected;
    expected.level = 5;
    expected.best.time = 2.5f;
    expected.position.y = 9.0f;
    EXPECT_EQ(car, expected);
    EXPECT_TRUE(Log::Captured().empty()) << "unknown fields are not warned about";
}

TEST_F(JsonRecordTest, FieldsOfTheWrongTypeAreSkippedWithAWarning) {
    struct Case {
        const char* fields;  // Placed beside "odometer":2.0, which must still be read.
        // Quoted field paths. The number of captured lines must equal the number of entries, so an
        // empty list also means that nothing was warned about.
        std::vector<const char*> warned;
        std::function<void(Car&)> expect;  // Turns a default Car into the expected result.
    };
    const std::vector<Case> cases = {
        {R"("level":"5")", {"'level'"}, [](Car&) {}},
        {R"("level":2.5)", {"'level'"}, [](Car&) {}},
        {R"("level":3000000000)", {"'level'"}, [](Car&) {}},
        {R"("level":-3000000000)", {"'level'"}, [](Car&) {}},
        {R"("mileage":18446744073709551615)", {"'mileage'"}, [](Car&) {}},
        {R"("mileage":1e30)", {"'mileage'"}, [](Car&) {}},
        {R"("unlocked":1)", {"'unlocked'"}, [](Car&) {}},
        {R"("level":true)", {"'level'"}, [](Car&) {}},
        {R"("speed":"fast")", {"'speed'"}, [](Car&) {}},
        {R"("speed":1e39)", {"'speed'"}, [](Car&) {}},
        {R"("speed":null)", {"'speed'"}, [](Car&) {}},
        {R"("id":7)", {"'id'"}, [](Car&) {}},
        {R"("paint":"Chrome")", {"'paint'"}, [](Car&) {}},
        {R"("badge":300)", {"'badge'"}, [](Car&) {}},
        {R"("upgrades":{"a":1})", {"'upgrades'"}, [](Car&) {}},
        {R"("position":[1,2,3])", {"'position'"}, [](Car&) {}},
        {R"("best":null)", {"'best'"}, [](Car&) {}},
        {R"("speed":4)", {}, [](Car& c) { c.speed = 4.0f; }},
        {R"("paint":7,"level":-1,"id":null)",
         {"'id'"},
         [](Car& c) {
             c.paint = Paint::Chrome;
             c.level = -1;
         }},
        {R"("upgrades":[1,"two",3,4.5])",
         {"'upgrades[1]'", "'upgrades[3]'"},
         [](Car& c) {
             // Refused elements are left out and the rest close up, while the warnings use the
             // positions in the data: "two" is 1 and 4.5 is 3.
             c.upgrades = {1, 3};
         }},
        {R"("laps":[{"time":1},5,{"checkpoint":"x","time":2}])",
         {"'laps[1]'", "'laps[2].checkpoint'"},
         [](Car& c) {
             // The bare 5 is dropped, but an object with one bad field stays: it keeps its time
             // and the default checkpoint -1.
             c.laps = {{1.0f, -1}, {2.0f, -1}};
         }},
        {R"("splits":[[1,"x"],7,[2]])",
         {"'splits[0][1]'", "'splits[1]'"},
         [](Car& c) {
             // The same rule holds at both depths: [1,"x"] loses one element, and 7 is dropped
             // because it is no array.
             c.splits = {{1.0f}, {2.0f}};
         }},
        {R"("position":{"x":"a","y":5})", {"'position.x'"}, [](Car& c) { c.position.y = 5.0f; }},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"odometer":2.0,)") + c.fields + "}";
        SCOPED_TRACE(text);
        Log::ClearCapture();
        Car car;
        ASSERT_TRUE(FromJson(text, car));
        Car expected;
        expected.odometer = 2.0;
        c.expect(expected);
        EXPECT_EQ(car, expected) << ToJson(car);
        EXPECT_EQ(Log::Captured().size(), c.warned.size());
        for (const char* field : c.warned) {
            EXPECT_TRUE(Log::Contains(std::string("Car: field ") + field)) << field;
        }
    }
}

TEST_F(JsonRecordTest, MalformedTextOrANonObjectLeavesTheRecordUntouched) {
    Car before;
    // Differs from the defaults, so a record that was reset on failure would be noticed too.
    before.id = "kept";
    before.laps = {{3.0f, 3}};
    before.position = {7.0f, 8.0f, 9.0f};
    const std::vector<std::string> texts = {
        "",
        "   ",
        "{",
        R"({"level":})",
        R"({"level":4,})",
        R"({"level":4} x)",
        "// note\n{}",
        "{'level':4}",
        "[1,2]",
        "3",
        "null",
        R"("car")",
        "true",
        std::string("\xff\xfe{}"),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        Log::ClearCapture();
        Car car = before;
        EXPECT_FALSE(FromJson(text, car));
        EXPECT_EQ(car, before);
        EXPECT_TRUE(Log::Contains("Car: ")) << "the failure is logged";
    }
}

TEST_F(JsonRecordTest, RecordsWorkWithJsonValuesToo) {
    Car car;
    car.laps = {{4.0f, 1}};
    car.level = 9;
    const Json json = car;  // nlohmann's conversions use the same writer and reader.
    EXPECT_EQ(json, ToJsonValue(car));
    EXPECT_EQ(json.get<Car>(), car);
    Car read;
    EXPECT_FALSE(FromJsonValue(Json::array(), read));
    EXPECT_TRUE(FromJsonValue(json, read));
    EXPECT_EQ(read, car);
}

TEST_F(JsonRecordTest, TheWidestRecordRoundTrips) {
    Wide wide;
    // The first and last fields change, so losing either end of the 32-field list would show.
    wide.f01 = -1;
    wide.f32 = -32;
    Wide read;
    ASSERT_TRUE(FromJson(ToJson(wide), read));
    EXPECT_EQ(read, wide);
}

}  // namespace
}  // namespace engine
