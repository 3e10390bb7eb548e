// Field values from data and from console text: what fits is read, what does not is refused untouched.

#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"

namespace {

using engine::FieldJson;
using engine::FieldTraits;

// Deduces V from the variable passed, so a test picks the field type by what it reads into.
template <typename V>
bool FromText(const char* text, V& v) {
    return FieldTraits<V>::FromText(text, v);
}

TEST(TypeRegistryTest, NumbersThatDoNotFitAreRefused) {
    struct Case {
        const char* text;
        bool intOk, floatOk;
    };
    // int ends at 2147483647, so one more is refused there but fits a float. 99999999999999999999
    // behaves likewise, while 1e300 is beyond both.
    const Case cases[] = {
        {"12", true, true},          {"-2147483648", true, true},
        {"2147483648", false, true}, {"1e300", false, false},
        {"[1e300]", false, false},   {"nan", false, true},
        {"3.5", false, true},        {" 7 ", true, true},
        {"", false, false},          {"99999999999999999999", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at 5, a value none of the texts spells, so a write by a refused read would show.
        int i = 5;
        float f = 5;
        EXPECT_EQ(FromText(c.text, i), c.intOk);
        if (!c.intOk) {
            EXPECT_EQ(i, 5) << "a refused value leaves the field as it was";
        }
        EXPECT_EQ(FromText(c.text, f), c.floatOk);
    }
    int64_t big = 0;
    EXPECT_TRUE(FromText("9223372036854775807", big));
    EXPECT_EQ(big, INT64_MAX);
    uint8_t small = 0;
    EXPECT_FALSE(FromText("256", small));
    EXPECT_FALSE(FromText("-1", small));
}

TEST(TypeRegistryTest, JsonNumbersAreRangeChecked) {
    int i = 1;
    float f = 1;
    engine::Vec3 v{1, 2, 3};
    engine::Color c;
    EXPECT_FALSE(FieldTraits<int>::FromJson(FieldJson(3e9), i, nullptr));
    EXPECT_FALSE(FieldTraits<int>::FromJson(FieldJson(uint64_t(1) << 40), i, nullptr));
    // A floating-point number is accepted for an int when it is whole and in range; 3e9 above is
    // whole but too large.
    EXPECT_TRUE(FieldTraits<int>::FromJson(FieldJson(2.0), i, nullptr));
    EXPECT_EQ(i, 2);
    EXPECT_FALSE(FieldTraits<float>::FromJson(FieldJson(1e300), f, nullptr));
    // One component is out of range and the whole vector is refused, so the 2 meant for z is not
    // stored either.
    EXPECT_FALSE(FieldTraits<engine::Vec3>::FromJson(FieldJson::array({1, 1e300, 2}), v, nullptr));
    EXPECT_EQ(v, engine::Vec3(1, 2, 3));
    EXPECT_FALSE(FieldTraits<engine::Color>::FromJson(FieldJson::array({1, 1, 1e300}), c, nullptr));
    std::vector<int> list{4};
    EXPECT_FALSE(FieldTraits<std::vector<int>>::FromText("[1e300]", list));
    EXPECT_EQ(list, std::vector<int>{4});
}

TEST(TypeRegistryTest, ColoursFromTextAndData) {
    engine::Color c;
    ASSERT_TRUE(FieldTraits<engine::Color>::FromText("#FF000080", c));
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    // 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(c.a, 0.5f, 0.01f);
    ASSERT_TRUE(FieldTraits<engine::Color>::FromText("(0.5, 0.25, 1)", c));
    // Three components set alpha to 1 and do not keep the value `c` had from the text before.
    EXPECT_EQ(c, engine::Color(0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_FALSE(FieldTraits<engine::Color>::FromText("#GG0000", c));
    EXPECT_FALSE(FieldTraits<engine::Color>::FromJson(FieldJson::array({1, 2}), c, nullptr));
}

}  // namespace
