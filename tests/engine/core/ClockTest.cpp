// Calendar dates and the clock's scaled and unscaled time.

#include <gtest/gtest.h>

#include "engine/core/Clock.h"

namespace {

TEST(ClockTest, DateParsing) {
    struct Case {
        const char* text;
        bool ok;
    };
    // 2024 is a leap year and 2023 is not, so only the first has a 29 February. Month 13, a
    // one-digit month, a trailing character, empty text and year 0 are refused as well.
    const Case cases[] = {{"2026-12-23", true},  {"2024-02-29", true},  {"2023-02-29", false},
                          {"2026-13-01", false}, {"2026-1-01", false},  {"2026-01-01x", false},
                          {"", false},           {"0000-01-01", false}, {"9999-12-31", true}};
    for (const Case& c : cases) {
        engine::Date d;
        EXPECT_EQ(engine::Date::Parse(c.text, d), c.ok) << c.text;
        if (c.ok) {
            // Writing the date out again has to give the same text, zeros included.
            EXPECT_EQ(d.ToString(), c.text);
        }
    }
}

TEST(ClockTest, DayNumberRoundTrip) {
    for (int64_t n : {0LL, 59LL, 365LL, 738000LL, 739607LL, 3652058LL}) {
        EXPECT_EQ(engine::Date::FromDayNumber(n).DayNumber(), n);
    }
    // The round trip would not notice a gap in the numbering, so this checks that New Year's Day
    // directly follows 31 December.
    EXPECT_EQ(engine::Date({2027, 1, 1}).DayNumber() - engine::Date({2026, 12, 31}).DayNumber(), 1);
}

TEST(ClockTest, CalendarFollowsRealTime) {
    engine::Clock clock;
    // Starts at 23:59, so the 120 one-second frames below end a minute after midnight.
    clock.SetDate({2026, 12, 23}, 23 * 3600.0 + 59 * 60.0);
    EXPECT_EQ(clock.Today().ToString(), "2026-12-23");
    clock.SetTimeScale(0);
    for (int i = 0; i < 120; ++i)
        clock.BeginFrame(1.0);
    EXPECT_EQ(clock.Today().ToString(), "2026-12-24") << "real time moves the calendar even at time scale 0";
    EXPECT_DOUBLE_EQ(clock.Time(), 0.0);
}

TEST(ClockTest, ScaledDeltaIsCapped) {
    engine::Clock clock;
    clock.SetTimeScale(2);
    clock.BeginFrame(0.1);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.2f);
    clock.BeginFrame(5.0);  // a hitch
    // The cap is applied to the real step before the scale, so at scale 2 the result is twice the
    // maximum and not the maximum itself.
    EXPECT_NEAR(clock.DeltaTime(), 2 * clock.MaximumDeltaTime(), 1e-6);
    // Real time takes the hitch in full: 0.1 + 5.0.
    EXPECT_DOUBLE_EQ(clock.RealtimeSinceStartup(), 5.1);
}

}  // namespace
