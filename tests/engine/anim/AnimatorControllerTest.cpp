// Controller data: the sample file, the cache, refused paths, malformed input, and keyframe sampling.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace {

using engine::AnimatorController;
using engine::AnimConditionMode;
using engine::AnimKey;
using engine::AnimParameterKind;
using engine::AnimProperty;
using engine::AnimTrack;
using engine::AnimTransition;
using engine::Log;
using engine::LogLevel;
using engine::Vec3;

// Feeds content paths and JSON text to the controller's Load, Parse and Store, then checks what is
// kept, what is dropped and which log lines come out. The log capture and the controller cache are
// static state that outlives a test, so the fixture empties both before a test and the cache again
// after it. Tests that loop over a table clear the capture per row, because they count lines for
// that row alone. The keyframe test at the end builds its tracks by hand and uses neither log nor
// cache.
class AnimatorControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Echo stays off for the length of a test, as most of the errors here are expected, and
        // TearDown turns it on again. Lines are still captured meanwhile, and the captured ones
        // are what the tests read.
        Log::SetEcho(false);
        Log::ClearCapture();
        AnimatorController::ClearCache();
        engine::Resources::SetContentRoot(GH_CONTENT_DIR);
    }
    void TearDown() override {
        AnimatorController::ClearCache();
        Log::SetEcho(true);
    }
    // Counts the captured lines of exactly this level that contain the text. An error logged as a
    // warning is therefore not counted, and a test can quote just the stable part of a message.
    static size_t Lines(LogLevel level, const std::string& text) {
        size_t n = 0;
        for (const auto& line : Log::Captured()) {
            if (line.level == level && line.text.find(text) != std::string::npos) ++n;
        }
        return n;
    }
};

TEST_F(AnimatorControllerTest, SampleControllerLoadsFromContent) {
    auto c = AnimatorController::Load("Animations/Sample");
    ASSERT_NE(c, nullptr);
    // The streamed front() is evaluated only when the expectation fails, so it is never called on
    // an empty capture.
    EXPECT_TRUE(Log::Captured().empty()) << Log::Captured().front().text;

    ASSERT_EQ(c->Parameters().size(), 3u);
    EXPECT_EQ(c->Parameters()[0].kind, AnimParameterKind::Bool);
    EXPECT_EQ(c->Parameters()[1].kind, AnimParameterKind::Float);
    EXPECT_EQ(c->Parameters()[2].kind, AnimParameterKind::Trigger);
    // DefaultState() is a signed index into States(), not a name, hence the cast.
    EXPECT_EQ(c->States()[static_cast<size_t>(c->DefaultState())].name, "Idle");

    const int work = c->FindState("Work");
    // This must be an ASSERT: a failed search gives a negative number, which the cast on the next
    // line would turn into a huge index.
    ASSERT_GE(work, 0);
    const auto& st = c->States()[static_cast<size_t>(work)];
    EXPECT_FLOAT_EQ(st.length, 1.2f);
    EXPECT_TRUE(st.loop);
    ASSERT_EQ(st.events.size(), 1u);
    // Event times are seconds from the start of the clip, not fractions of it: 0.8 here is two
    // thirds of the 1.2 s clip. The animator tests on the sample controller count frames from
    // these two numbers.
    EXPECT_FLOAT_EQ(st.events[0].time, 0.8f);
    EXPECT_EQ(st.events[0].function, "OnWorkHit");
    ASSERT_EQ(st.tracks.size(), 2u);
    EXPECT_EQ(st.tracks[1].path, "Hammer/Spark");
    EXPECT_EQ(st.tracks[1].property, AnimProperty::Active);

    ASSERT_EQ(c->Transitions().size(), 6u);
    const AnimTransition& any = c->Transitions()[0];
    EXPECT_EQ(any.from, AnimTransition::AnyState);
    EXPECT_EQ(any.to, c->FindState("Hit"));
    ASSERT_EQ(any.conditions.size(), 1u);
    EXPECT_EQ(any.conditions[0].mode, AnimConditionMode::Trigger);
    const AnimTransition& exit = c->Transitions()[1];
    // An exit time is optional and counts in clip lengths, so 1.0 means one full play. This
    // transition has no conditions and is taken on time alone.
    ASSERT_TRUE(exit.exitTime.has_value());
    EXPECT_FLOAT_EQ(*exit.exitTime, 1.0f);
    EXPECT_TRUE(exit.conditions.empty());
}

TEST_F(AnimatorControllerTest, CacheSharesOneControllerPerPath) {
    auto a = AnimatorController::Load("Animations/Sample");
    auto b = AnimatorController::Load("Animations/Sample.controller");
    auto c = AnimatorController::Load("Animations/Sample.controller.json");
    ASSERT_NE(a, nullptr);
    // These compare pointers: the three spellings of the path must give the same shared object,
    // not three equal copies.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);

    // Stored controllers are found by the same normalised key, and replace what was there.
    auto built = AnimatorController::Parse(R"({"states": [{"name": "Only", "length": 2}]})", "Built");
    ASSERT_NE(built, nullptr);
    AnimatorController::Store("Animations/Sample.controller.json", built);
    EXPECT_EQ(AnimatorController::Load("Animations/Sample"), built);
    // Storing null takes the stored controller away, so the Load that follows can no longer return
    // it.
    AnimatorController::Store("Animations/Sample", nullptr);
    EXPECT_NE(AnimatorController::Load("Animations/Sample"), built);
}

// Covers two outcomes that both give null: a well-formed path with no file behind it, and a path
// refused for its form. Empty, absolute, backslashed and ".." paths are of the second kind, even
// "Animations/..", which would not climb above the content root.
TEST_F(AnimatorControllerTest, MissingOrRefusedPathsAreLoggedOnceAndGiveNull) {
    struct Case {
        const char* path;
        const char* logged;
    };
    const Case cases[] = {
        {"Animations/NoSuchController", "not found"},
        {"", "refused"},
        {"../x", "refused"},
        {"/etc/passwd", "refused"},
        {"a/../../b", "refused"},
        {"Animations/..", "refused"},
        {"a\\b", "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Log::ClearCapture();
        EXPECT_EQ(AnimatorController::Load(c.path), nullptr);
        // The second Load must give null again without a second log line, so code that asks for a
        // bad path repeatedly does not flood the log.
        EXPECT_EQ(AnimatorController::Load(c.path), nullptr);
        EXPECT_EQ(Lines(LogLevel::Error, c.logged), 1u);
    }
    // A path with a NUL in it cannot name a file under content/.
    EXPECT_EQ(AnimatorController::Load(std::string("Animations/Sample\0x", 19)), nullptr);
}

// Text is refused as a whole when no usable state can come out of it: broken JSON, a root that is
// not an object, or a state list that is absent, empty or not a list. In the eighth case the list
// has four entries but none with a usable name, so nothing is left. The last case nests 20000
// brackets and must fail with an error like the others.
TEST_F(AnimatorControllerTest, RefusedTextLogsAnErrorAndGivesNull) {
    const std::vector<std::string> cases = {
        "",
        "{",
        "[]",
        "42",
        R"({"states": []})",
        R"({"states": {"name": "Idle"}})",
        R"({"parameters": [{"name": "Speed", "kind": "float"}]})",
        R"({"states": [{"length": 1}, {"name": ""}, 7, null]})",
        std::string(20000, '[') + std::string(20000, ']'),
    };
    for (const std::string& text : cases) {
        // Cut to 60 characters because the last case is 40000 characters long.
        SCOPED_TRACE(text.substr(0, 60));
        Log::ClearCapture();
        EXPECT_EQ(AnimatorController::Parse(text, "Bad"), nullptr);
        EXPECT_GE(Lines(LogLevel::Error, "controller 'Bad'"), 1u);
    }
}

// A bad event, track or transition costs only itself, and the rest of the controller still loads.
// The counts in a row say what must be left on "A" and in the transition list.
TEST_F(AnimatorControllerTest, BadEntriesAreSkippedWithAWarning) {
    struct Case {
        const char* what;
        std::string states;       // JSON states, without the list's closing bracket; "A" and "B" exist
        std::string transitions;  // JSON list of transitions
        size_t events;            // events left on "A"
        size_t tracks;            // tracks left on "A"
        size_t transitionsLeft;
        const char* warning;
    };
    // The state strings leave their list open so that this can be appended; the loop below adds
    // the closing bracket. "B" is needed as a target for the transitions under test.
    const std::string b = R"(, {"name": "B", "length": 1})";
    const Case cases[] = {
        {"event past the clip",
         R"([{"name": "A", "length": 1, "events": [{"time": 1.5, "function": "F"}]})" + b, "[]", 0, 0, 0,
         "time within the clip"},
        {"event without a function", R"([{"name": "A", "length": 1, "events": [{"time": 0.5}]})" + b, "[]", 0,
         0, 0, "needs a function"},
        {"event at a negative time",
         R"([{"name": "A", "length": 1, "events": [{"time": -1, "function": "F"}]})" + b, "[]", 0, 0, 0,
         "time within the clip"},
        {"track with unknown property",
         R"([{"name": "A", "length": 1, "tracks": [{"property": "colour", "keys": [{"time": 0, "value": [1,1,1]}]}]})" +
             b,
         "[]", 0, 0, 0, "unknown property"},
        {"track key with two numbers",
         R"([{"name": "A", "length": 1, "tracks": [{"property": "localScale", "keys": [{"time": 0, "value": [1,1]}]}]})" +
             b,
         "[]", 0, 0, 0, "malformed key"},
        {"active key that is not a bool",
         R"([{"name": "A", "length": 1, "tracks": [{"property": "active", "keys": [{"time": 0, "value": 1}]}]})" +
             b,
         "[]", 0, 0, 0, "malformed key"},
        {"one good key of two kept",
         R"([{"name": "A", "length": 1, "tracks": [{"property": "localPosition", "keys": [{"time": 0, "value": [1,2,3]}, {"value": [1,2,3]}]}]})" +
             b,
         "[]", 0, 1, 0, "malformed key"},
        {"duplicate state", R"([{"name": "A", "length": 1}, {"name": "A", "length": 2})" + b, "[]", 0, 0, 0,
         "declared twice"},
        {"transition to an unknown state", R"([{"name": "A", "length": 1})" + b,
         R"([{"from": "A", "to": "C", "exitTime": 1}])", 0, 0, 0, "unknown state"},
        {"transition with neither conditions nor exit time", R"([{"name": "A", "length": 1})" + b,
         R"([{"from": "A", "to": "B"}])", 0, 0, 0, "neither conditions nor an exit time"},
        {"condition on an unknown parameter", R"([{"name": "A", "length": 1})" + b,
         R"([{"from": "A", "to": "B", "conditions": [{"parameter": "Nope", "mode": "true"}]}])", 0, 0, 0,
         "unknown parameter 'Nope'"},
        {"greater on a bool", R"([{"name": "A", "length": 1})" + b,
         R"([{"from": "A", "to": "B", "conditions": [{"parameter": "On", "mode": "greater", "threshold": 1}]}])",
         0, 0, 0, "needs a float parameter"},
        {"trigger mode on a bool", R"([{"name": "A", "length": 1})" + b,
         R"([{"from": "A", "to": "B", "conditions": [{"parameter": "On", "mode": "trigger"}]}])", 0, 0, 0,
         "needs a trigger parameter"},
        {"a bad condition drops the whole transition", R"([{"name": "A", "length": 1})" + b,
         R"([{"from": "A", "to": "B", "conditions": [{"parameter": "On", "mode": "true"}, {"parameter": "On", "mode": "sideways"}]}])",
         0, 0, 0, "unknown mode 'sideways'"},
        {"negative exit time", R"([{"name": "A", "length": 1})" + b,
         R"([{"from": "A", "to": "B", "exitTime": -1}])", 0, 0, 0, "bad \"exitTime\""},
        {"speed parameter that is a bool", R"([{"name": "A", "length": 1, "speedParameter": "On"})" + b, "[]",
         0, 0, 0, "\"speedParameter\" is not a float parameter"},
        {"speed parameter that does not exist",
         R"([{"name": "A", "length": 1, "speedParameter": "Nope"})" + b, "[]", 0, 0, 0,
         "\"speedParameter\" is not a float parameter"},
        {"good entries survive next to bad ones",
         R"([{"name": "A", "length": 1, "events": [{"time": 0.5, "function": "F"}, {"time": 3, "function": "G"}]})" +
             b,
         R"([{"from": "A", "to": "B", "exitTime": 1}, {"from": "B", "to": "Z", "exitTime": 1}])", 1, 0, 1,
         "unknown state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::ClearCapture();
        // The only parameter declared is the bool "On", so a "greater" or "trigger" condition on
        // it fails for its kind and "Nope" fails for its name.
        const std::string text = R"({"parameters": [{"name": "On", "kind": "bool"}], "states": )" + c.states +
                                 R"(], "transitions": )" + c.transitions + "}";
        auto ctrl = AnimatorController::Parse(text, "Partial");
        ASSERT_NE(ctrl, nullptr);
        const int a = ctrl->FindState("A");
        ASSERT_GE(a, 0);
        EXPECT_GE(ctrl->FindState("B"), 0);
        EXPECT_EQ(ctrl->States()[static_cast<size_t>(a)].events.size(), c.events);
        // A track goes only when no good key is left: a lone malformed key gives 0 tracks, while
        // one good key out of two keeps the track.
        EXPECT_EQ(ctrl->States()[static_cast<size_t>(a)].tracks.size(), c.tracks);
        // One bad condition removes the whole transition. Dropping just the condition would leave
        // a transition that is easier to take than the data says.
        EXPECT_EQ(ctrl->Transitions().size(), c.transitionsLeft);
        EXPECT_EQ(Lines(LogLevel::Warning, c.warning), 1u);
    }
}

TEST_F(AnimatorControllerTest, DefaultsAndOutOfRangeValues) {
    auto c = AnimatorController::Parse(R"({
        "parameters": [{"name": "F", "kind": "float", "default": 2.5}, {"name": "B", "kind": "bool", "default": true},
                       {"name": "Wrong", "kind": "float", "default": "x"}, {"name": "Bad", "kind": "int"}],
        "defaultState": "Missing",
        "states": [{"name": "NoLength"}, {"name": "Tiny", "length": 1e-9}, {"name": "Huge", "length": 1e300},
                   {"name": "Sorted", "length": 1, "events": [{"time": 0.9, "function": "B"}, {"time": 0.1, "function": "A"}]}]
    })",
                                       "Ranges");
    ASSERT_NE(c, nullptr);
    // Four are declared and three kept: the unknown kind "int" drops "Bad", whereas "Wrong" stays
    // with a default of 0 because only its default is unusable.
    ASSERT_EQ(c->Parameters().size(), 3u);
    EXPECT_FLOAT_EQ(c->Parameters()[0].defaultFloat, 2.5f);
    EXPECT_TRUE(c->Parameters()[1].defaultBool);
    EXPECT_FLOAT_EQ(c->Parameters()[2].defaultFloat, 0.0f);
    // An unknown default state falls back to the first state.
    EXPECT_EQ(c->DefaultState(), 0);
    EXPECT_FLOAT_EQ(c->States()[0].length, 1.0f);
    EXPECT_GE(c->States()[1].length, 0.001f);
    // 1e300 does not fit in a float, so the length has to be limited rather than just converted.
    // Likewise 1e-9 is raised to at least 0.001, and a state without a length gets 1.
    EXPECT_LE(c->States()[2].length, 1.0e6f);
    // Events are sorted by time on load: "B" at 0.9 is listed first in the text but comes second
    // here.
    EXPECT_EQ(c->States()[3].events[0].function, "A");
    EXPECT_EQ(c->States()[3].events[1].function, "B");
    EXPECT_EQ(Lines(LogLevel::Warning, "default state 'Missing'"), 1u);
    EXPECT_EQ(Lines(LogLevel::Warning, "no kind float, bool or trigger"), 1u);
    EXPECT_EQ(Lines(LogLevel::Warning, "default of the wrong type"), 1u);
}

TEST(AnimTrackTest, SamplesLinearlyAndHoldsAtTheEnds) {
    AnimTrack pos;
    pos.property = AnimProperty::LocalPosition;
    // Two keys share the time 1.0 to make a jump: just before it the track heads for (2, -4, 8),
    // and from 1.0 on it starts at (5, 5, 5).
    pos.keys = {AnimKey{0.5f, {0, 0, 0}}, AnimKey{1.0f, {2, -4, 8}}, AnimKey{1.0f, {5, 5, 5}},
                AnimKey{2.0f, {6, 5, 5}}};
    AnimTrack active;
    active.property = AnimProperty::Active;
    // Active tracks step instead of blending, with the flag held in x: at 0.75, halfway between a
    // 0 and a 1, the value is still 0.
    active.keys = {AnimKey{0.0f, {1, 0, 0}}, AnimKey{0.5f, {0, 0, 0}}, AnimKey{1.0f, {1, 0, 0}}};
    struct Case {
        float time;
        Vec3 position;
        float active;
    };
    // Between keys the position is linear: 0.75 is halfway from 0.5 to 1.0 and gives (1, -2, 4),
    // and 0.999 is 0.998 of the way and gives 1.996 in x. Times before the first key or after the
    // last one hold that key's value.
    const Case cases[] = {
        {-1.0f, {0, 0, 0}, 1},
        {0.0f, {0, 0, 0}, 1},
        {0.5f, {0, 0, 0}, 0},
        {0.75f, {1, -2, 4}, 0},
        {0.999f, {1.996f, -3.992f, 7.984f}, 0},
        {1.0f, {5, 5, 5}, 1},
        {1.5f, {5.5f, 5, 5}, 1},
        {2.0f, {6, 5, 5}, 1},
        {9.0f, {6, 5, 5}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        const Vec3 p = pos.Sample(c.time);
        EXPECT_NEAR(p.x, c.position.x, 1e-4);
        EXPECT_NEAR(p.y, c.position.y, 1e-4);
        EXPECT_NEAR(p.z, c.position.z, 1e-4);
        EXPECT_EQ(active.Sample(c.time).x, c.active);
    }
}

}  // namespace
