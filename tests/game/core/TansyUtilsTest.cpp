// The shared helpers: number text, the click throttle, random choices, delayed actions and the small scene
// operations.

#include "game/core/TansyUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenFacade.h"
#include "engine/tween/TweenManager.h"
#include "game/core/DateUtils.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using testsupport::RuntimeFixture;

// Exists only in this test, so no other code can have added one to an object already.
class Marker : public engine::Component {};

struct NumberCase {
    int64_t number;
    const char* text;
};

// Division drops the remainder, so 1999 gives "1K". Thousands are used up to 99,999,999, and
// millions start at 100,000,000, not at one million. There is no larger unit: 9,000,000,000
// becomes "9000M", a value that also needs the 64-bit type.
TEST(TansyUtilsNumberText, ShortensThousandsAndMillions) {
    const NumberCase cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1K"},
        {1999, "1K"},
        {54321, "54K"},
        {99'999'999, "99999K"},
        {100'000'000, "100M"},
        {250'000'000, "250M"},
        {-5, "-5"},
        {9'000'000'000, "9000M"},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(game::TansyUtils::GetNumberString(c.number), c.text) << c.number;
}

class TansyUtilsTest : public RuntimeFixture {
  protected:
    // Real time passes with the frames; the time scale does not matter to the throttle.
    void AdvanceTo(double seconds) {
        // The tiny margin absorbs rounding in the summed 0.01 s steps, which could otherwise cost
        // one frame too many.
        while (runtime->clock().RealtimeSinceStartup() + 1e-9 < seconds)
            runtime->Step(0.01);
    }
};

// Each wait is measured from the last accepted click of the same key: "tansy-click" at 0.9 s is
// only 0.3 s after the one accepted at 0.6 s and is refused, while "tansy-other" at 1.2 s is 1.2 s
// after its own. The throttle's memory outlasts a single run, so each test uses keys of its own.
TEST_F(TansyUtilsTest, ClickThrottleAcceptsOnlyAfterMoreThanTheInterval) {
    struct Click {
        double at;
        const char* key;
        bool accepted;
    };
    // "click" at 0, 0.3 and 0.6 s: the second is too soon; "other" runs on its own clock.
    const Click clicks[] = {
        {0.0, "tansy-click", true},  {0.0, "tansy-other", true}, {0.3, "tansy-click", false},
        {0.4, "tansy-other", false}, {0.6, "tansy-click", true}, {0.9, "tansy-click", false},
        {1.2, "tansy-other", true},
    };
    for (const Click& c : clicks) {
        AdvanceTo(c.at);
        EXPECT_EQ(game::TansyUtils::CanClick(c.key, 0.5f), c.accepted) << c.key << " at " << c.at;
    }
}

TEST_F(TansyUtilsTest, RefusedClicksDoNotPushTheThrottleBack) {
    EXPECT_TRUE(game::TansyUtils::CanClick("tansy-hold", 0.5f));
    AdvanceTo(0.4);
    EXPECT_FALSE(game::TansyUtils::CanClick("tansy-hold", 0.5f));
    // This is 0.55 s after the accepted click but only 0.15 s after the refused one, so it passes
    // only if refusals leave the stored time alone.
    AdvanceTo(0.55);
    EXPECT_TRUE(game::TansyUtils::CanClick("tansy-hold", 0.5f));
}

TEST_F(TansyUtilsTest, DefaultKeyIsItsOwnThrottle) {
    EXPECT_TRUE(game::TansyUtils::CanClick(0.5f));
    EXPECT_FALSE(game::TansyUtils::CanClick(0.5f));
    EXPECT_TRUE(game::TansyUtils::CanClick("tansy-not-default", 0.5f));
    // The form without a key stores its time under "_default_", so the click accepted at the top
    // blocks this one too.
    EXPECT_FALSE(game::TansyUtils::CanClick("_default_", 0.5f));
}

// The key was last accepted at about 5 s, and the new clock reads 0. A plain difference of -5 s
// would refuse clicks until the new run reached 15 s, so a stored time ahead of the clock must not
// count.
TEST_F(TansyUtilsTest, ANewRunsClockDoesNotLockAKeyOut) {
    AdvanceTo(5);
    EXPECT_TRUE(game::TansyUtils::CanClick("tansy-restart", 10));
    // A later run starts its real time at zero again.
    runtime.reset();
    // The old runtime is reset first because a direct assignment would build the new one while the
    // old one still existed.
    runtime = std::make_unique<engine::Runtime>();
    EXPECT_TRUE(game::TansyUtils::CanClick("tansy-restart", 10));
    EXPECT_FALSE(game::TansyUtils::CanClick("tansy-restart", 10));
}

TEST(TansyUtilsRandom, RangesOfOneAndListsOfOne) {
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(game::TansyUtils::RandomInt(3, 3), 3);
        EXPECT_EQ(game::TansyUtils::RandomList(std::vector<std::string>{"only"}), "only");
    }
    // An empty list gives the type's default value: an empty string or 0.
    EXPECT_EQ(game::TansyUtils::RandomList(std::vector<std::string>{}), "");
    EXPECT_EQ(game::TansyUtils::RandomList(std::vector<int>{}), 0);
}

// Both bounds are inclusive. With five possible values and 200 draws, missing either end is
// practically impossible, and the fixed seed makes the outcome the same on every run.
TEST(TansyUtilsRandom, CoversBothEndsAndRepeatsWithASeed) {
    engine::Random::SetSeed(7);
    std::vector<int> first;
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 200; ++i) {
        const int v = game::TansyUtils::RandomInt(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        sawMin |= v == -2;
        sawMax |= v == 2;
        first.push_back(v);
    }
    EXPECT_TRUE(sawMin && sawMax);
    engine::Random::SetSeed(7);
    for (int expected : first)
        ASSERT_EQ(game::TansyUtils::RandomInt(-2, 2), expected);
    // With the bounds reversed, only the lower limit of the result is checked.
    EXPECT_EQ(game::TansyUtils::RandomInt(5, 1) >= 1, true);
    // The generator is shared, so the seed is removed to keep later tests from drawing a fixed
    // sequence.
    engine::Random::Unseed();
}

TEST_F(TansyUtilsTest, DelayActionRunsInGameTimeAndDiesWithItsTarget) {
    engine::GameObject* owner = runtime->CreateObject("Owner");
    int kept = 0, cancelled = 0, scaled = 0, unscaled = 0;
    game::TansyUtils::DelayAction([&] { ++kept; }, 0.5f, owner);
    engine::GameObject* doomed = runtime->CreateObject("Doomed");
    game::TansyUtils::DelayAction([&] { ++cancelled; }, 0.5f, doomed);
    // The target goes before its 0.5 s have passed, which must cancel its action and leave the
    // other one alone.
    runtime->Destroy(doomed);
    Frames(40);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(cancelled, 0);

    // At time scale 0 only the real-time form runs.
    runtime->clock().SetTimeScale(0);
    game::TansyUtils::DelayAction([&] { ++scaled; }, 0.2f, owner);
    game::TansyUtils::DelayActionNoScale([&] { ++unscaled; }, 0.2f, owner);
    Frames(30);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    runtime->clock().SetTimeScale(1);
    Frames(30);
    // The paused action was only held back, not lost: it runs once game time moves again. The
    // earlier one has not run a second time.
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(kept, 1);
}

// A delayed action is a tween bound to its target, so code that kills an object's tweens also
// drops the actions waiting on it.
TEST_F(TansyUtilsTest, KillingTheTargetsTweensCancelsTheAction) {
    engine::GameObject* owner = runtime->CreateObject("Owner");
    int ran = 0;
    game::TansyUtils::DelayAction([&] { ++ran; }, 0.2f, owner);
    engine::tween::KillTarget(owner);
    Frames(30);
    EXPECT_EQ(ran, 0);
}

TEST_F(TansyUtilsTest, SceneObjectHelpers) {
    engine::GameObject* parent = runtime->CreateObject("Parent");
    runtime->CreateObject("A", parent);
    runtime->CreateObject("B", parent);
    game::TansyUtils::SetActive(nullptr, false);  // nothing, no crash
    game::TansyUtils::SetActive(parent, false);
    EXPECT_FALSE(parent->ActiveSelf());
    game::TansyUtils::SetActive(parent, true);
    EXPECT_TRUE(parent->ActiveSelf());

    game::TansyUtils::DestoryAllChildren(parent);
    // Code that refills the parent within the same frame still finds the old children there.
    EXPECT_EQ(parent->ChildCount(), 2u);  // at the end of the frame
    Frames(1);
    EXPECT_EQ(parent->ChildCount(), 0u);

    Marker* first = game::TansyUtils::AddMissingComponent<Marker>(parent);
    ASSERT_NE(first, nullptr);
    // A second call returns the component already there, and a null object gives null.
    EXPECT_EQ(game::TansyUtils::AddMissingComponent<Marker>(parent), first);
    EXPECT_EQ(parent->GetComponents<Marker>().size(), 1u);
    EXPECT_EQ(game::TansyUtils::AddMissingComponent<Marker>(nullptr), nullptr);
}

// The clock starts at 23:59:00 and 120 steps of one second take it to 00:01:00. 2026 is not a leap
// year, so the day after 28 February is 1 March.
TEST_F(TansyUtilsTest, TodayFollowsTheRunsCalendar) {
    runtime->clock().SetDate(engine::Date{2026, 2, 28}, 23 * 3600.0 + 59 * 60);
    EXPECT_EQ(game::DateUtils::GetDateToday(), "2026-02-28");
    runtime->StepFrames(120, 1.0);
    EXPECT_EQ(game::DateUtils::GetDateToday(), "2026-03-01");
}

// Only the round trip and the order are checked, not the tick values themselves, because local
// ticks depend on the machine's time zone.
TEST(DateUtilsTest, UnixTimeAndLocalTicksRoundTrip) {
    for (int64_t unix : {int64_t{0}, int64_t{1'700'000'000}, int64_t{1'900'000'123}}) {
        EXPECT_EQ(game::DateUtils::LocalTicksToUnixSeconds(game::DateUtils::UnixSecondsToLocalTicks(unix)),
                  unix);
    }
    EXPECT_LT(game::DateUtils::UnixSecondsToLocalTicks(1'700'000'000),
              game::DateUtils::UnixSecondsToLocalTicks(1'700'000'001));
}

}  // namespace
