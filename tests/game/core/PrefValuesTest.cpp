/*
 * Checks how stored numbers are made usable: reading an integer with a fallback and bounds, adding
 * without overflow, and parsing decimal text strictly. The reading tests write raw values of
 * various types through Prefs into an in-memory store, then read them back and look for a warning
 * in the captured log. The arithmetic tests need neither store nor log.
 */
#include "game/core/PrefValues.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Log.h"
#include "engine/data/PrefStore.h"
#include "engine/data/Prefs.h"

namespace {

using engine::Prefs;
using game::PrefValues;

class PrefValuesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::ClearCapture();
        store = engine::PrefStore::OpenInMemory();
        Prefs::SetStore(store.get());
    }
    void TearDown() override {
        store.reset();
        engine::Log::SetEcho(true);
    }
    std::unique_ptr<engine::PrefStore> store;
};

TEST_F(PrefValuesTest, StoredIntegersAreBroughtIntoRange) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*write)();
        int expected;
        bool warned;
    };
    // All are read with fallback 7 and bounds 0 to 100. Numbers are rounded and clamped: 41.6
    // gives 42 and 1e30 gives 100. NaN and text that is not wholly an integer in range give the
    // fallback, so the twenty-digit text yields 7, not 100.
    const Case cases[] = {
        {"absent", [] {}, 7, false},
        {"in range", [] { Prefs::SetInt("k", 12); }, 12, false},
        {"at the bounds", [] { Prefs::SetInt("k", 100); }, 100, false},
        {"below", [] { Prefs::SetInt("k", -3); }, 0, true},
        {"above", [] { Prefs::SetInt("k", 101); }, 100, true},
        {"a float", [] { Prefs::SetFloat("k", 41.6f); }, 42, true},
        {"a huge float", [] { Prefs::SetFloat("k", 1e30f); }, 100, true},
        {"a NaN", [] { Prefs::SetFloat("k", std::numeric_limits<float>::quiet_NaN()); }, 7, true},
        {"a number as text", [] { Prefs::SetString("k", "55"); }, 55, true},
        {"a huge number as text", [] { Prefs::SetString("k", "99999999999999999999"); }, 7, true},
        {"other text", [] { Prefs::SetString("k", "55 coins"); }, 7, true},
        {"empty text", [] { Prefs::SetString("k", ""); }, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Store and log are emptied so that no case sees the previous value or warning.
        store->DeleteAll();
        engine::Log::ClearCapture();
        c.write();
        EXPECT_EQ(PrefValues::ReadInt("k", 7, 0, 100), c.expected);
        EXPECT_EQ(engine::Log::Contains("Stored value of 'k'"), c.warned);
    }
}

TEST(PrefValuesArithmeticTest, AdditionSaturates) {
    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    EXPECT_EQ(PrefValues::SaturatingAdd(2, 3), 5);
    EXPECT_EQ(PrefValues::SaturatingAdd(Max, 1), Max);
    EXPECT_EQ(PrefValues::SaturatingAdd(Min, -1), Min);
    // Opposite extremes do not overflow, so the exact sum is expected.
    EXPECT_EQ(PrefValues::SaturatingAdd(Max, Min), -1);
}

// The whole text must be a number that fits 64 bits; a plus sign, spaces or trailing letters are
// refused.
TEST(PrefValuesArithmeticTest, DecimalTicks) {
    const std::pair<const char*, bool> cases[] = {
        {"0", true},
        {"638700000000000000", true},
        {"-12", true},
        {"", false},
        {"+5", false},
        {" 5", false},
        {"5 ", false},
        {"12a", false},
        {"99999999999999999999", false},
    };
    for (const auto& [text, ok] : cases) {
        int64_t value = -1;
        EXPECT_EQ(PrefValues::ParseInt64(text, value), ok) << text;
    }
}

}  // namespace
