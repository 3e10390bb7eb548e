// The animator on live objects: event timing, dispatch, Play, transitions, speed, tracks, callbacks that tear
// things down, bad names, and the system that runs it. A listener component journals every event it receives.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimRegistration.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/Resources.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorSystem;
using engine::Component;
using engine::GameObject;
using engine::Log;
using engine::LogLevel;
using engine::Ref;
using engine::Vec3;

// Runs animators on live objects frame by frame and compares the event calls that arrive, with
// their frame numbers, against worked-out lists. A test usually stores a controller with Define,
// attaches it with MakeAnimated, advances the clock with Step and empties the journal with Take.
// Listener components write into that one global journal, so its order is the order of dispatch
// across all objects. The journal and the controller cache outlive a test and are cleared on both
// sides of it. Tests on the sample controller read it from the content directory instead and count
// from its clip lengths.
struct Call {
    std::string who;
    std::string function;
    std::string argument;
    uint64_t frame;
    bool operator==(const Call&) const = default;
};

// Global rather than a member of Listener, so that calls can still be read after the listener that
// recorded them has been destroyed.
std::vector<Call> g_journal;

// Lets a failed comparison print calls in readable form, for example L:E(0.5)@2 for event "E" with
// argument 0.5 in frame 2.
std::ostream& operator<<(std::ostream& os, const Call& c) {
    return os << c.who << ":" << c.function << "(" << c.argument << ")@" << c.frame;
}

// Records every event it is sent; answers `handles`, or runs `reaction` when one is set.
class Listener : public Component {
  public:
    std::string who = "L";
    // False means the event was offered but not taken, so dispatch goes on to the next component.
    bool handles = true;
    std::function<bool(std::string_view function)> reaction;

    // Records the call before answering, so even a reaction that destroys this component leaves
    // its entry behind. The frame number comes from the current runtime's clock, so a runtime must
    // be alive.
    bool HandleMessage(std::string_view function, std::string_view argument) override {
        const uint64_t frame = engine::Runtime::Current()->clock().FrameCount();
        g_journal.push_back({who, std::string(function), std::string(argument), frame});
        if (!reaction) return handles;
        // A copy on the stack: the reaction may destroy this component.
        auto r = reaction;
        return r(function);
    }
};

// Writes a number as short JSON. std::to_string gives six decimals, so 1.2 arrives as 1.200000 and
// leaves as 1.2.
std::string Num(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    // For 1 the trim stops at "1.", which is not valid JSON, so the point goes too. The point also
    // protects zeros before it: 10.000000 becomes 10, not 1.
    if (s.back() == '.') s.pop_back();
    return s;
}

// One state "S" whose events are named "E" with their time as the argument.
std::string OneStateJson(float length, bool loop, float stateSpeed,
                         const std::vector<std::string>& eventTimes) {
    std::string events;
    for (const std::string& t : eventTimes) {
        if (!events.empty()) events += ", ";
        // The time is passed as text and used twice, once as a number and once quoted as the
        // argument. A journal entry thus names its event exactly as the test wrote it.
        events += R"({"time": )" + t + R"(, "function": "E", "argument": ")" + t + R"("})";
    }
    return R"({"states": [{"name": "S", "length": )" + Num(length) + R"(, "loop": )" +
           (loop ? "true" : "false") + R"(, "speed": )" + Num(stateSpeed) + R"(, "events": [)" + events +
           "]}]}";
}

class AnimatorTest : public testsupport::RuntimeFixture {
  protected:
    // The base fixture goes first because `runtime` is needed further down.
    void SetUp() override {
        RuntimeFixture::SetUp();
        AnimatorController::ClearCache();
        engine::Resources::SetContentRoot(GH_CONTENT_DIR);
        g_journal.clear();
        // Long frames are part of what is tested: do not let the clock cap them.
        runtime->clock().SetMaximumDeltaTime(100);
    }
    void TearDown() override {
        // The journal is cleared after the base teardown, so calls recorded during that teardown
        // do not reach the next test either.
        RuntimeFixture::TearDown();
        AnimatorController::ClearCache();
        g_journal.clear();
    }

    // Stores `json` as a controller under `path`.
    void Define(const std::string& path, const std::string& json) {
        auto c = AnimatorController::Parse(json, path);
        // An ASSERT in a helper leaves only the helper: on bad JSON the test carries on with
        // nothing stored under the path.
        ASSERT_NE(c, nullptr) << json;
        AnimatorController::Store(path, c);
    }
    // An object with a listener and an animator playing `path`.
    Animator* MakeAnimated(const std::string& path, const std::string& name = "Obj") {
        GameObject* go = runtime->CreateObject(name);
        go->AddComponent<Listener>();
        auto* a = go->AddComponent<Animator>();
        // The path is looked up right here, so Define must come before this call; a missing
        // controller is already logged when MakeAnimated returns. The returned pointer is valid
        // only as long as the object lives.
        a->SetController(path);
        return a;
    }
    // `seconds` is the length of one frame, not the total: Step(0.25, 4) advances one second in
    // four frames.
    void Step(double seconds, int frames = 1) { runtime->StepFrames(frames, seconds); }
    static size_t Lines(LogLevel level, const std::string& text) {
        size_t n = 0;
        for (const auto& line : Log::Captured()) {
            if (line.level == level && line.text.find(text) != std::string::npos) ++n;
        }
        return n;
    }
    // Returns the calls since the last Take and leaves the journal empty, so consecutive checks do
    // not see each other's calls.
    static std::vector<Call> Take() { return std::exchange(g_journal, {}); }
};

/* EVENT TIMING */

TEST_F(AnimatorTest, EventsFireInTheFramesTheirTimesAreCrossed) {
    // `frames` lists frame lengths in seconds, and the frame numbers in `fired` count from 1 for
    // the first of them.
    struct Case {
        const char* what;
        float length;
        bool loop;
        float stateSpeed;
        float speed;
        std::vector<std::string> events;
        std::vector<double> frames;
        std::vector<std::pair<std::string, uint64_t>> fired;  // (event time, frame)
    };
    const std::vector<double> quarters(8, 0.25);
    // A frame fires the events from where the last one stopped up to and including its own end.
    // With quarter-second frames the event at 0 fires in frame 1 and the one at 0.5 in frame 2.
    // When a loop ends exactly on a frame, the next loop's event at 0 belongs to that same frame,
    // hence frames 4 and 8. In the 2.5 s frame two full loops fire three events each, and the half
    // loop after them fires 0 and 0.2.
    const Case cases[] = {
        {"a clip that does not loop fires each event once",
         1,
         false,
         1,
         1,
         {"0", "0.5", "1"},
         quarters,
         {{"0", 1}, {"0.5", 2}, {"1", 4}}},
        {"a looping clip fires again in every loop",
         1,
         true,
         1,
         1,
         {"0", "0.5"},
         quarters,
         {{"0", 1}, {"0.5", 2}, {"0", 4}, {"0.5", 6}, {"0", 8}}},
        {"an event at the end of a looping clip",
         1,
         true,
         1,
         1,
         {"1"},
         {0.5, 0.5, 0.5, 0.5},
         {{"1", 2}, {"1", 4}}},
        {"one long frame crosses several events and loops, in time order",
         1,
         true,
         1,
         1,
         {"0", "0.2", "0.9"},
         {2.5},
         {{"0", 1}, {"0.2", 1}, {"0.9", 1}, {"0", 1}, {"0.2", 1}, {"0.9", 1}, {"0", 1}, {"0.2", 1}}},
        {"a long frame past the end of a clip that does not loop fires the rest once",
         1,
         false,
         1,
         1,
         {"0.2", "0.6", "1"},
         {0.1, 5, 5},
         {{"0.2", 2}, {"0.6", 2}, {"1", 2}}},
        {"two events at one time both fire, in data order",
         1,
         false,
         1,
         1,
         {"0.5", "0.5"},
         {0.25, 0.25, 0.25},
         {{"0.5", 2}, {"0.5", 2}}},
        {"the animator's speed scales the clip",
         1,
         false,
         1,
         2,
         {"0.5", "1"},
         quarters,
         {{"0.5", 1}, {"1", 2}}},
        {"the state's speed multiplies the animator's",
         1,
         false,
         0.5f,
         1,
         {"0.25", "0.5"},
         quarters,
         {{"0.25", 2}, {"0.5", 4}}},
        {"speed 0 fires only the events at entry", 1, true, 1, 0, {"0", "0.1"}, quarters, {{"0", 1}}},
        {"a frame that ends a hair before an event still fires it",
         0.1f,
         true,
         1,
         1,
         {"0.05"},
         std::vector<double>(30, 0.01),
         {{"0.05", 5}, {"0.05", 15}, {"0.05", 25}}},
        {"60 fps frames: 0.8 s into a 1.2 s loop is frame 48, then 72 frames later",
         1.2f,
         true,
         1,
         1,
         {"0.8"},
         std::vector<double>(150, 1.0 / 60.0),
         {{"0.8", 48}, {"0.8", 120}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A path per case, so that no case can pick up the controller of the one before.
        const std::string path = "Test/Timing" + std::to_string(n++);
        Define(path, OneStateJson(c.length, c.loop, c.stateSpeed, c.events));
        Animator* a = MakeAnimated(path);
        a->SetSpeed(c.speed);
        // The runtime is shared by all cases and its frame count keeps rising, so frames are
        // counted relative to this.
        const uint64_t first = runtime->clock().FrameCount();
        g_journal.clear();
        for (double f : c.frames)
            Step(f);
        std::vector<std::pair<std::string, uint64_t>> fired;
        for (const Call& call : Take())
            fired.emplace_back(call.argument, call.frame - first);
        EXPECT_EQ(fired, c.fired);
        // Removed at once: a looping animator left alive would write its events into the next
        // case's journal.
        runtime->DestroyImmediate(&a->gameObject());
    }
}

// "A" sits before the animator and declines, "B" sits after it and accepts, "C" must never be
// asked. The order is that of the components on the object, wherever the animator itself stands.
TEST_F(AnimatorTest, AnEventGoesToTheFirstComponentThatHandlesIt) {
    Define("Test/Dispatch", OneStateJson(1, true, 1, {"0.5"}));
    GameObject* go = runtime->CreateObject("Obj");
    auto* a = go->AddComponent<Listener>();
    a->who = "A";
    a->handles = false;
    go->AddComponent<Animator>()->SetController("Test/Dispatch");
    go->AddComponent<Listener>()->who = "B";
    go->AddComponent<Listener>()->who = "C";
    Step(0.5);
    EXPECT_EQ(Take(), (std::vector<Call>{{"A", "E", "0.5", 1}, {"B", "E", "0.5", 1}}));
    EXPECT_EQ(Lines(LogLevel::Warning, "no component handles"), 0u);
}

TEST_F(AnimatorTest, UnhandledEventsWarnOncePerStateAndFunction) {
    Define("Test/Unhandled", R"({"states": [
        {"name": "S", "length": 0.5, "loop": true, "events": [{"time": 0.1, "function": "Ping"}, {"time": 0.2, "function": "Pong"}]},
        {"name": "T", "length": 0.5, "loop": true, "events": [{"time": 0.1, "function": "Ping"}]}]})");
    // Two animators share the controller, which shows that the warning is limited per state and
    // function and not per animator.
    Animator* first = MakeAnimated("Test/Unhandled", "First");
    Animator* second = MakeAnimated("Test/Unhandled", "Second");
    first->GetComponent<Listener>()->handles = false;
    second->GetComponent<Listener>()->handles = false;
    Step(0.25, 8);
    EXPECT_EQ(Lines(LogLevel::Warning, "no component handles 'Ping' (state 'S'"), 1u);
    EXPECT_EQ(Lines(LogLevel::Warning, "no component handles 'Pong' (state 'S'"), 1u);
    // Only the first animator moves to "T". Its "Ping" there warns anew because the state differs,
    // while the second one goes on looping "S" without further warnings.
    first->Play("T");
    Step(0.25, 4);
    EXPECT_EQ(Lines(LogLevel::Warning, "no component handles 'Ping' (state 'T'"), 1u);
    // Every event was still offered each time: 4 loops of two events on both, then 2 of T and 2 more of S.
    EXPECT_EQ(Take().size(), 16u + 2u + 4u);
}

/* PLAY */

TEST_F(AnimatorTest, PlayFromTheStartFiresTheTimeZeroEventsAgain) {
    Define("Test/Play", OneStateJson(1, true, 1, {"0", "0.5"}));
    Animator* a = MakeAnimated("Test/Play");
    std::vector<std::string> entered;
    // Connected after the controller was set, yet the first entry into "S" is still reported: a
    // state is entered in the first update, not when the controller is bound.
    engine::Connection c = a->onStateEntered.Connect([&](const std::string& s) { entered.push_back(s); });
    Step(0.25, 3);  // 0 at entry, then 0.5
    // Playing the current state restarts it instead of being ignored. The time reads 0 at once,
    // but the event at 0 waits for the next update and is journaled in frame 4, not 3.
    a->Play("S");
    EXPECT_EQ(a->CurrentState(), "S");
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0);
    Step(0.25, 2);
    std::vector<std::pair<std::string, uint64_t>> fired;
    for (const Call& call : Take())
        fired.emplace_back(call.argument, call.frame);
    EXPECT_EQ(fired,
              (std::vector<std::pair<std::string, uint64_t>>{{"0", 1}, {"0.5", 2}, {"0", 4}, {"0.5", 5}}));
    EXPECT_EQ(entered, (std::vector<std::string>{"S", "S"}));
}

TEST_F(AnimatorTest, PlayFromAFractionFiresOnlyTheEventsFromThere) {
    Define("Test/PlayAt", OneStateJson(2, true, 1, {"0", "1", "1.5"}));
    Animator* a = MakeAnimated("Test/PlayAt");
    Step(0.1);
    Take();
    // Half of the 2 s clip is 1 s. The event lying exactly there counts as part of the entry, and
    // the one at 0 is skipped until the clip wraps.
    a->Play("S", 0.5f);
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.5f);
    Step(0.5, 3);  // entry at 1 s, then 1.5, then the next loop's 0
    std::vector<std::pair<std::string, uint64_t>> fired;
    for (const Call& call : Take())
        fired.emplace_back(call.argument, call.frame);
    EXPECT_EQ(fired, (std::vector<std::pair<std::string, uint64_t>>{{"1", 2}, {"1.5", 2}, {"0", 3}}));
    // Normalized time is not wrapped: 1 s at the start plus three half-second frames is 2.5 s, and
    // 2.5 / 2 = 1.25, where the whole part counts finished loops.
    EXPECT_NEAR(a->NormalizedTime(), 1.25f, 1e-5);
}

/* TRANSITIONS (the sample controller in content/) */

class SampleAnimatorTest : public AnimatorTest {
  protected:
    void SetUp() override {
        AnimatorTest::SetUp();
        root = runtime->CreateObject("Factory");
        GameObject* hammer = runtime->CreateObject("Hammer", root);
        // The names matter: the sample's tracks find their targets by paths such as
        // "Hammer/Spark", relative to the animator's object.
        runtime->CreateObject("Spark", hammer);
        root->AddComponent<Listener>()->who = "Factory";
        animator = root->AddComponent<Animator>();
        animator->SetController("Animations/Sample");
        // Connected before the first Step, so the lists in `entered` begin with the default state
        // "Idle".
        conn = animator->onStateEntered.Connect([this](const std::string& s) { entered.push_back(s); });
    }
    // Gives the state after each frame. Transitions are taken at the end of an update, so a state
    // entered in a frame is already the one listed for it.
    std::vector<std::string> StatesOverFrames(int frames, double seconds) {
        std::vector<std::string> out;
        for (int i = 0; i < frames; ++i) {
            Step(seconds);
            out.push_back(animator->CurrentState());
        }
        return out;
    }
    GameObject* root = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> entered;
    engine::Connection conn;
};

using States = std::vector<std::string>;

TEST_F(SampleAnimatorTest, FloatConditionsSwitchBetweenIdleAndRun) {
    Step(0.1);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    animator->SetFloat("Speed", 0.1f);  // "greater" is strict
    EXPECT_EQ(StatesOverFrames(1, 0.1), (States{"Idle"}));
    animator->SetFloat("Speed", 0.5f);
    Take();
    EXPECT_EQ(StatesOverFrames(1, 0.1), (States{"Run"}));
    // Run's event at 0 fires in the frame the state is entered.
    EXPECT_EQ(Take(), (std::vector<Call>{{"Factory", "OnFootstep", "left", 3}}));
    // "Run" was entered at the end of frame 3 with its clip at 0, so three frames of 0.1 s bring
    // it to 0.3 s in frame 6, where the second footstep has been crossed.
    EXPECT_EQ(StatesOverFrames(3, 0.1), (States{"Run", "Run", "Run"}));
    EXPECT_EQ(Take(), (std::vector<Call>{{"Factory", "OnFootstep", "right", 6}}));
    animator->SetFloat("Speed", 0.05f);
    EXPECT_EQ(StatesOverFrames(1, 0.1), (States{"Idle"}));
    EXPECT_EQ(entered, (States{"Idle", "Run", "Idle"}));
}

TEST_F(SampleAnimatorTest, BoolConditionsStartAndStopWork) {
    animator->SetBool("Working", true);
    // The first frame enters "Idle" and leaves it again in the same update, since the condition
    // already holds.
    EXPECT_EQ(StatesOverFrames(2, 0.1), (States{"Work", "Work"}));
    animator->SetBool("Working", false);
    EXPECT_EQ(StatesOverFrames(1, 0.1), (States{"Idle"}));
    EXPECT_FALSE(animator->GetBool("Working"));
}

TEST_F(SampleAnimatorTest, WorkHitsAtPointEightSecondsAt60Fps) {
    animator->SetBool("Working", true);
    Step(1.0 / 60.0);  // Idle's entry and first frame; Work is entered at the end of this update
    ASSERT_TRUE(animator->IsInState("Work"));
    GameObject* spark = root->FindChild("Hammer/Spark");
    std::vector<uint64_t> hits;
    std::vector<uint64_t> sparkFrames;
    for (int i = 0; i < 150; ++i) {
        Step(1.0 / 60.0);
        // Read after the whole frame, so this is the pose the animator applied for that frame's
        // clip time.
        if (spark->ActiveSelf()) sparkFrames.push_back(runtime->clock().FrameCount());
    }
    for (const Call& c : Take()) {
        EXPECT_EQ(c.function, "OnWorkHit");
        hits.push_back(c.frame);
    }
    // The clip stands at 0 after frame 1. 0.8 s is 48 frames at 60 fps, which gives frame 49, and
    // a loop of 1.2 s is 72 frames, which gives 121.
    EXPECT_EQ(hits, (std::vector<uint64_t>{49, 121}));
    // The spark is on from 0.8 s to 1.0 s of each 1.2 s loop.
    ASSERT_FALSE(sparkFrames.empty());
    EXPECT_EQ(sparkFrames.front(), 49u);
    // 0.2 s is 12 frames, and the 150 frames (2.5 s) contain that stretch of the loop twice. The
    // frame that lands on 1.0 s already shows the spark off.
    EXPECT_EQ(sparkFrames.size(), 24u);
}

TEST_F(SampleAnimatorTest, TriggerPlaysHitFromAnyStateOnceAndExitTimeReturnsToIdle) {
    animator->SetBool("Working", true);
    Step(0.125);
    ASSERT_TRUE(animator->IsInState("Work"));
    animator->SetTrigger("Hit");
    // GetBool also reads triggers, and says whether one is still waiting.
    EXPECT_TRUE(animator->GetBool("Hit"));
    Take();
    // Hit (0.5 s, exit time 1) is entered at the end of the first frame and left when its clip ends.
    EXPECT_EQ(StatesOverFrames(6, 0.125), (States{"Hit", "Hit", "Hit", "Hit", "Idle", "Work"}));
    EXPECT_FALSE(animator->GetBool("Hit"));  // taken by the transition
    EXPECT_EQ(Take(), (std::vector<Call>{{"Factory", "OnHit", "", 2}}));
    EXPECT_EQ(entered, (States{"Idle", "Work", "Hit", "Idle", "Work"}));
    // Hit squashes the factory and gives its scale back at the end of the clip.
    EXPECT_NEAR(root->transform().LocalScale().y, 1.0f, 1e-5);

    // A trigger set while in Hit waits: "Any" never re-enters the current state.
    animator->SetTrigger("Hit");
    Step(0.125);
    ASSERT_TRUE(animator->IsInState("Hit"));
    animator->SetTrigger("Hit");
    // The trigger is not used up while "Hit" plays. After one frame in "Idle" it takes the
    // animator back to "Hit", ahead of the transition to "Work" whose condition holds as well.
    EXPECT_EQ(StatesOverFrames(5, 0.125), (States{"Hit", "Hit", "Hit", "Idle", "Hit"}));
    // ResetTrigger takes a waiting trigger back.
    animator->SetTrigger("Hit");
    animator->ResetTrigger("Hit");
    EXPECT_FALSE(animator->GetBool("Hit"));
    // With the trigger withdrawn, the same five frames end in "Work" instead of "Hit".
    EXPECT_EQ(StatesOverFrames(5, 0.125), (States{"Hit", "Hit", "Hit", "Idle", "Work"}));
}

TEST_F(AnimatorTest, ExitTimeOnALoopIsMetOncePerLoop) {
    Define("Test/Exit", R"({
        "parameters": [{"name": "Go", "kind": "bool"}],
        "states": [{"name": "Loop", "length": 1, "loop": true}, {"name": "Once", "length": 1},
                   {"name": "Done", "length": 1}],
        "transitions": [
          {"from": "Loop", "to": "Done", "exitTime": 0.5, "conditions": [{"parameter": "Go", "mode": "true"}]},
          {"from": "Once", "to": "Done", "exitTime": 0.5, "conditions": [{"parameter": "Go", "mode": "true"}]}
        ]})");
    Animator* a = MakeAnimated("Test/Exit");
    Step(0.25, 3);  // 0.75 s: past the exit point of the first loop
    a->SetBool("Go", true);
    std::vector<std::string> states;
    // On a loop the exit point counts only in the frame that crosses it: 0.5 s went by before "Go"
    // was set, so 1.0 and 1.25 s stay in "Loop" and 1.5 s leaves.
    for (int i = 0; i < 4; ++i) {
        Step(0.25);
        states.push_back(a->CurrentState());
    }
    EXPECT_EQ(states, (States{"Loop", "Loop", "Done", "Done"}));  // left at 1.5 s

    // A clip that does not loop leaves as soon as the conditions hold after its exit point.
    a->Play("Once");
    // "Go" is still true from the first half and must be off before the next Step, or "Once" would
    // leave at 0.5 s already.
    a->SetBool("Go", false);
    Step(0.25, 3);
    EXPECT_EQ(a->CurrentState(), "Once");
    a->SetBool("Go", true);
    // The clip goes from 0.75 to 0.76 s and crosses no exit point in this frame; being past it is
    // enough when there is no loop.
    Step(0.01);
    EXPECT_EQ(a->CurrentState(), "Done");
}

TEST_F(AnimatorTest, AnyTransitionsComeFirstThenDataOrder) {
    Define("Test/Order", R"({
        "parameters": [{"name": "X", "kind": "bool"}, {"name": "Y", "kind": "bool"}],
        "states": [{"name": "A", "length": 1}, {"name": "B", "length": 1}, {"name": "C", "length": 1},
                   {"name": "D", "length": 1}],
        "transitions": [
          {"from": "A", "to": "B", "conditions": [{"parameter": "X", "mode": "true"}]},
          {"from": "A", "to": "C", "conditions": [{"parameter": "X", "mode": "true"}]},
          {"from": "Any", "to": "D", "conditions": [{"parameter": "X", "mode": "true"}, {"parameter": "Y", "mode": "true"}]},
          {"from": "B", "to": "C", "conditions": [{"parameter": "X", "mode": "true"}]}
        ]})");
    Animator* a = MakeAnimated("Test/Order");
    a->SetBool("X", true);
    // Both transitions out of "A" hold, and the one listed first wins. "B" to "C" holds as well
    // but has to wait for another update.
    Step(0.1);
    EXPECT_EQ(a->CurrentState(), "B");  // one transition per update
    a->SetBool("Y", true);
    Step(0.1);
    EXPECT_EQ(a->CurrentState(), "D");  // B -> C holds too, but "Any" goes first
    // Nothing leads out of "D", so Play goes back to "B". With "Y" off the "Any" transition fails,
    // and "B" to "C" shows that it was only outranked before.
    a->Play("B");
    a->SetBool("Y", false);
    Step(0.1);
    EXPECT_EQ(a->CurrentState(), "C");
}

/* SPEED */

TEST_F(SampleAnimatorTest, SpeedZeroFreezesTheClipButNotTheStateMachine) {
    animator->SetBool("Working", true);
    // The first frame ends by entering "Work" at 0, and the other three add 0.3 s.
    Step(0.1, 4);  // Work at 0.3 s
    animator->SetSpeed(0);
    const float n = animator->NormalizedTime();
    const Vec3 pose = root->FindChild("Hammer")->transform().LocalEulerAngles();
    Take();
    // Five seconds of frames, more than four loops of the clip at normal speed, must change
    // neither time nor pose and fire nothing.
    Step(0.25, 20);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), n);
    EXPECT_EQ(root->FindChild("Hammer")->transform().LocalEulerAngles(), pose);
    EXPECT_TRUE(Take().empty());
    // Conditions are still checked at speed 0, so both this change and the return to "Work" below
    // go through. The new entry puts the clip back to 0, and two frames of 0.4 s then just reach
    // the hit at 0.8 s.
    animator->SetBool("Working", false);
    Step(0.25);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    animator->SetBool("Working", true);
    Step(0.25);
    animator->SetSpeed(1);
    Step(0.4, 2);
    EXPECT_EQ(Take().size(), 1u);  // OnWorkHit at 0.8 s once the clip runs again
}

TEST_F(AnimatorTest, ASpeedParameterScalesItsStateAtOnce) {
    Define("Test/SpeedParam", R"({"parameters": [{"name": "Speed", "kind": "float", "default": 1}],
        "states": [{"name": "S", "length": 2, "speedParameter": "Speed",
                    "events": [{"time": 1, "function": "E"}, {"time": 2, "function": "End"}]},
                   {"name": "Plain", "length": 2}]})");
    Animator* a = MakeAnimated("Test/SpeedParam");
    Step(0.5);
    EXPECT_NEAR(a->NormalizedTime(), 0.25f, 1e-5);
    // Changed mid-clip: the rest of the clip runs at the new rate, with the animator's own speed on top.
    a->SetFloat("Speed", 2);
    a->SetSpeed(1.5f);
    Step(0.5);
    // The speeds multiply: 2 * 1.5 * 0.5 s adds 1.5 s to the 0.5 s already played, which is
    // exactly the 2 s clip. That one frame crosses both events.
    EXPECT_NEAR(a->NormalizedTime(), 1.0f, 1e-5);
    EXPECT_EQ(Take().size(), 2u);
    // Negative and NaN speeds count as 0. The clip does not run backwards, and NaN does not get
    // into the clip time, from which it could never be removed by adding.
    for (const float bad : {-3.0f, std::nanf("")}) {
        a->Play("S");
        a->SetFloat("Speed", bad);
        Step(0.5, 4);
        EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.0f) << bad;
    }
    // A state without the parameter ignores it.
    a->SetFloat("Speed", 4);
    a->SetSpeed(1);
    a->Play("Plain");
    Step(0.5);
    // With the parameter applied, a speed of 4 would have given 1.0 here instead of 0.25.
    EXPECT_NEAR(a->NormalizedTime(), 0.25f, 1e-5);
}

TEST_F(AnimatorTest, TimeScaleSlowsAnimatorsWithGameTime) {
    Define("Test/Scaled", OneStateJson(1, false, 1, {"0.5"}));
    Animator* a = MakeAnimated("Test/Scaled");
    // The clock scales the frame before the animator sees it: a step of 0.5 s is 0.25 s of clip,
    // so the event at 0.5 needs two steps.
    runtime->clock().SetTimeScale(0.5f);
    Step(0.5);
    EXPECT_NEAR(a->NormalizedTime(), 0.25f, 1e-5);
    EXPECT_TRUE(Take().empty());
    Step(0.5);
    EXPECT_EQ(Take().size(), 1u);
}

/* TRACKS */

TEST_F(AnimatorTest, TracksPoseTheObjectAndItsChildrenAtTheClipTime) {
    Define("Test/Tracks", R"({"states": [
        {"name": "Swing", "length": 1, "loop": true, "tracks": [
          {"path": "", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [4, 0, 0]}]},
          {"path": "Arm", "property": "localEulerAngles", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]},
          {"path": "Arm", "property": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [2, 2, 2]}]},
          {"path": "Arm/Light", "property": "active", "keys": [{"time": 0, "value": true}, {"time": 0.5, "value": false}]},
          {"path": "Missing", "property": "localPosition", "keys": [{"time": 0, "value": [1, 1, 1]}]}]},
        {"name": "Once", "length": 0.5, "tracks": [
          {"path": "", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 1, 0]}]}]}
      ]})");
    GameObject* go = runtime->CreateObject("Obj");
    GameObject* arm = runtime->CreateObject("Arm", go);
    GameObject* light = runtime->CreateObject("Light", arm);
    auto* a = go->AddComponent<Animator>();
    a->SetController("Test/Tracks");
    struct Case {
        double frame;
        float x, yaw, scale;
        bool lightOn;
    };
    // The clip times are 0.25, 0.5, 0.75, 0.95 and 1.25 s. At 0.95 the position is 4 * 0.95 = 3.8
    // and the yaw 90 * 0.95 = 85.5. The scale has its last key at 0.5 and holds 2 from there until
    // the wrap to 0.25 brings it back to 1.5.
    const Case cases[] = {
        {0.25, 1, 22.5f, 1.5f, true}, {0.25, 2, 45, 2, false},     {0.25, 3, 67.5f, 2, false},
        {0.2, 3.8f, 85.5f, 2, false}, {0.3, 1, 22.5f, 1.5f, true},  // wrapped into the next loop
    };
    for (const Case& c : cases) {
        Step(c.frame);
        SCOPED_TRACE(a->NormalizedTime());
        EXPECT_NEAR(go->transform().LocalPosition().x, c.x, 1e-4);
        EXPECT_NEAR(arm->transform().LocalEulerAngles().y, c.yaw, 1e-3);
        EXPECT_NEAR(arm->transform().LocalScale().z, c.scale, 1e-4);
        EXPECT_EQ(light->ActiveSelf(), c.lightOn);
    }
    // One warning for five frames, and the tracks beside the missing one were applied all the
    // same.
    EXPECT_EQ(Lines(LogLevel::Warning, "animates 'Missing'"), 1u);

    // A clip that does not loop holds its last pose.
    a->Play("Once");
    Step(0.25, 4);
    EXPECT_NEAR(go->transform().LocalPosition().y, 1.0f, 1e-5);
    // The clip time runs on past the end although the pose is held: 1 s in a 0.5 s clip is a
    // normalized time of 2.
    EXPECT_GT(a->NormalizedTime(), 1.5f);
}

/* CALLBACKS THAT TEAR THINGS DOWN */

TEST_F(AnimatorTest, AnEventHandlerMayDestroyDisableOrRedirectItsAnimator) {
    Define("Test/Teardown", R"({"states": [
        {"name": "S", "length": 1, "loop": true, "events": [
          {"time": 0.25, "function": "First"}, {"time": 0.25, "function": "Second"}, {"time": 0.75, "function": "Third"}]},
        {"name": "Other", "length": 1, "events": [{"time": 0, "function": "OtherStart"}]},
        {"name": "Alt", "length": 1, "events": [{"time": 0, "function": "AltStart"}]}]})");
    // The same controller under a second path, so that binding it is a real change of path with
    // the same states to choose from.
    AnimatorController::Store("Test/TeardownCopy", AnimatorController::Load("Test/Teardown"));
    struct Case {
        const char* what;
        std::function<void(engine::Runtime&, Animator&)> action;
        std::vector<std::string> laterCalls;  // functions received in the three frames after
        bool objectAlive;
    };
    // Whatever the first handler does, the remaining events of that frame are dropped. Redirecting
    // rows fire the new state's event at 0 only in a later frame, and the others fire nothing
    // more. Destroying or deactivating the object and disabling or destroying the animator must
    // all be noticed in the middle of the dispatch loop.
    const Case cases[] = {
        {"Destroy the object",
         [](engine::Runtime& rt, Animator& a) { rt.Destroy(&a.gameObject()); },
         {},
         false},
        {"DestroyImmediate the object",
         [](engine::Runtime& rt, Animator& a) { rt.DestroyImmediate(&a.gameObject()); },
         {},
         false},
        {"DestroyImmediate the animator",
         [](engine::Runtime& rt, Animator& a) { rt.DestroyImmediate(&a); },
         {},
         true},
        {"disable the animator", [](engine::Runtime&, Animator& a) { a.SetEnabled(false); }, {}, true},
        {"deactivate the object",
         [](engine::Runtime&, Animator& a) { a.gameObject().SetActive(false); },
         {},
         true},
        {"Play another state", [](engine::Runtime&, Animator& a) { a.Play("Other"); }, {"OtherStart"}, true},
        {"bind another controller",
         [](engine::Runtime&, Animator& a) {
             a.SetController("Test/TeardownCopy");
             // Play comes after the binding, since a newly bound controller would otherwise start
             // in its default state "S".
             a.Play("Alt");
         },
         {"AltStart"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Animator* a = MakeAnimated("Test/Teardown");
        // These references turn empty when their target is destroyed, where a raw pointer would
        // dangle. They are taken before the step that may destroy both.
        const Ref<GameObject> obj = &a->gameObject();
        const Ref<Animator> animator = a;
        auto action = c.action;
        engine::Runtime* rt = runtime.get();
        // Captures copies only, because the function lives in the listener and runs later, during
        // Step. It acts on "First" alone, so the calls that come after are recorded without a
        // second teardown.
        a->GetComponent<Listener>()->reaction = [rt, animator, action](std::string_view fn) {
            if (fn == "First" && animator) action(*rt, *animator.Get());
            return true;
        };
        g_journal.clear();
        // One frame over the whole clip crosses "First", "Second" and "Third", so "First" alone in
        // the journal proves that the other two were cut off.
        Step(1.0);
        std::vector<std::string> calls;
        for (const Call& call : Take())
            calls.push_back(call.function);
        EXPECT_EQ(calls, (std::vector<std::string>{"First"}));
        Step(0.1, 3);
        calls.clear();
        for (const Call& call : Take())
            calls.push_back(call.function);
        EXPECT_EQ(calls, c.laterCalls);
        EXPECT_EQ(static_cast<bool>(obj), c.objectAlive);
        // Objects that survived the action go here, so that they do not add calls to the next
        // case.
        if (GameObject* go = obj.Get()) runtime->DestroyImmediate(go);
    }
}

TEST_F(AnimatorTest, AStateEnteredListenerMayDestroyTheObject) {
    Define("Test/EnterDestroy", OneStateJson(1, true, 1, {"0", "0.5"}));
    Animator* a = MakeAnimated("Test/EnterDestroy");
    engine::Runtime* rt = runtime.get();
    const Ref<GameObject> obj = &a->gameObject();
    // The state-entered signal goes out before the entry's events are fired. Destroying the object
    // here must therefore suppress the event at 0, and the animator has to cope with dying inside
    // its own signal.
    a->onStateEntered.Connect(&a->gameObject(), [rt, obj](const std::string&) {
        if (GameObject* go = obj.Get()) rt->DestroyImmediate(go);
    });
    Step(0.6, 2);
    EXPECT_FALSE(obj);
    EXPECT_TRUE(Take().empty());  // the entry's events never ran
}

/* BAD NAMES */

TEST_F(AnimatorTest, UnknownNamesAreLoggedOnceAndIgnored) {
    Define("Test/Names", R"({"parameters": [{"name": "F", "kind": "float", "default": 1},
        {"name": "B", "kind": "bool", "default": true}, {"name": "T", "kind": "trigger"}],
        "states": [{"name": "S", "length": 1, "loop": true}]})");
    Animator* a = MakeAnimated("Test/Names");
    struct Case {
        const char* what;
        std::function<void(Animator&)> act;
        const char* logged;
        size_t times;  // for two calls
    };
    // Play reports every call (an action, not a per-frame poll); parameters report once per name.
    const Case cases[] = {
        {"Play an unknown state", [](Animator& x) { x.Play("Nope"); }, "no state 'Nope'", 2},
        {"SetFloat an unknown parameter", [](Animator& x) { x.SetFloat("Nope", 3); }, "no parameter 'Nope'",
         1},
        {"GetBool an unknown parameter", [](Animator& x) { EXPECT_FALSE(x.GetBool("Gone")); },
         "no parameter 'Gone'", 1},
        {"GetFloat a bool", [](Animator& x) { EXPECT_EQ(x.GetFloat("B"), 0.0f); }, "parameter 'B'", 1},
        {"SetBool a float", [](Animator& x) { x.SetBool("F", false); }, "parameter 'F'", 1},
        {"SetTrigger a bool", [](Animator& x) { x.SetTrigger("B"); }, "parameter 'B'", 1},
        {"ResetTrigger an unknown parameter", [](Animator& x) { x.ResetTrigger("Never"); },
         "no parameter 'Never'", 1},
    };
    // Enters "S" first, so that the later checks compare against a running animator.
    Step(0.25);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::ClearCapture();
        // Called twice to tell a message per call from a message per name. "B" is reported for
        // GetFloat and again for SetTrigger, so a different kind of misuse of the same name is not
        // silenced.
        c.act(*a);
        c.act(*a);
        Step(0.25);
        size_t errors = 0;
        for (const auto& line : Log::Captured())
            errors += line.level == LogLevel::Error;
        EXPECT_EQ(Lines(LogLevel::Error, c.logged), c.times);
        // The total must match too, so a bad call may not cause further errors in the frame that
        // follows it.
        EXPECT_EQ(errors, c.times);
        EXPECT_EQ(a->CurrentState(), "S");
        // The failed calls must not have written anything: "F" and "B" keep the defaults they were
        // declared with.
        EXPECT_EQ(a->GetFloat("F"), 1.0f);
        EXPECT_TRUE(a->GetBool("B"));
    }
}

TEST_F(AnimatorTest, AnUnknownControllerIsLoggedAndTheAnimatorStaysInert) {
    Animator* missing = MakeAnimated("Animations/NoSuchController");
    EXPECT_EQ(Lines(LogLevel::Error, "controller 'Animations/NoSuchController' not found"), 1u);
    Animator* refused = MakeAnimated("../../etc/passwd");
    EXPECT_EQ(Lines(LogLevel::Error, "refused"), 1u);
    for (Animator* a : {missing, refused}) {
        a->Play("Idle");
        a->SetFloat("Speed", 1);
        a->SetTrigger("Hit");
        EXPECT_FALSE(a->GetBool("Hit"));
        EXPECT_EQ(a->CurrentState(), "");
        // The state name reads as empty, but an inert animator is in no state at all, not even one
        // named "".
        EXPECT_FALSE(a->IsInState(""));
        EXPECT_EQ(a->NormalizedTime(), 0.0f);
    }
    Step(0.5, 4);
    EXPECT_TRUE(Take().empty());

    // No controller at all is quiet until something is asked of it.
    Log::ClearCapture();
    GameObject* go = runtime->CreateObject("Bare");
    auto* bare = go->AddComponent<Animator>();
    Step(0.1);
    EXPECT_TRUE(Log::Captured().empty());
    bare->SetBool("Working", true);
    EXPECT_EQ(Lines(LogLevel::Error, "no controller for parameter 'Working'"), 1u);
}

/* BINDING, REFLECTION AND THE SYSTEM */

TEST_F(SampleAnimatorTest, EnablingAgainRestartsFromTheDefaults) {
    animator->SetBool("Working", true);
    Step(0.1, 3);
    ASSERT_TRUE(animator->IsInState("Work"));
    root->SetActive(false);
    Step(0.1);
    EXPECT_TRUE(animator->IsInState("Work"));  // kept while inactive
    root->SetActive(true);
    // The reset happens inside SetActive, before another frame runs. State, parameters and clip
    // time are all back at their defaults, so "Working" has to be set again to return to "Work".
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FALSE(animator->GetBool("Working"));
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0);
    Step(0.1);
    EXPECT_EQ(entered, (States{"Idle", "Work", "Idle"}));
}

TEST_F(AnimatorTest, FieldsAreReflectedClonedAndRebindWhenEdited) {
    // Needed before the lookups below, as both Find and AddComponentByName go by the registered
    // name.
    engine::RegisterAnimTypes();
    const engine::TypeInfo* type = engine::TypeRegistry::Get().Find("Animator");
    ASSERT_NE(type, nullptr);
    const engine::FieldInfo* controllerField = type->FindField("controller");
    const engine::FieldInfo* speedField = type->FindField("speed");
    ASSERT_NE(controllerField, nullptr);
    ASSERT_NE(speedField, nullptr);

    GameObject* go = runtime->CreateObject("Factory");
    go->AddComponent<Listener>();
    auto* a = dynamic_cast<Animator*>(go->AddComponentByName("Animator"));
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->speed, 1);
    // Writes the field directly instead of going through SetController, as an editor or a loader
    // would. The animator has to notice the new path by itself.
    ASSERT_TRUE(controllerField->fromText(*a, "Animations/Sample"));
    ASSERT_TRUE(speedField->fromText(*a, "0.5"));
    a->SetBool("Working", true);  // binds at first use
    Step(0.1);
    EXPECT_EQ(a->CurrentState(), "Work");
    EXPECT_EQ(controllerField->toText(*a), "Animations/Sample");

    GameObject* clone = runtime->Instantiate(*go);
    auto* b = clone->GetComponent<Animator>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->controller, "Animations/Sample");
    EXPECT_FLOAT_EQ(b->speed, 0.5f);
    EXPECT_EQ(b->CurrentState(), "Idle");  // fields are copied, playback is not
    // Original and clone share one controller object through the cache; parameters and clip time
    // belong to the single animator.
    EXPECT_EQ(b->Controller(), a->Controller());
    clone->AddComponent<Listener>();  // test components are not registered, so not cloned

    Define("Test/Edited", OneStateJson(1, true, 1, {"0"}));
    ASSERT_TRUE(controllerField->fromText(*b, "Test/Edited"));
    Take();
    Step(0.1);
    EXPECT_EQ(b->CurrentState(), "S");
    // Only the clone's event at 0 can be in here: the original is in "Work" at half speed and far
    // from its hit at 0.8 s.
    EXPECT_EQ(Take().size(), 1u);
}

TEST_F(AnimatorTest, TheSystemRunsOnlyEnabledAnimatorsOfActiveObjects) {
    EXPECT_EQ(runtime->GetSystem<AnimatorSystem>(), nullptr);
    Define("Test/System", OneStateJson(1, true, 1, {}));
    Animator* running = MakeAnimated("Test/System", "Running");
    auto* system = runtime->GetSystem<AnimatorSystem>();
    ASSERT_NE(system, nullptr);  // created by the first animator
    Animator* disabled = MakeAnimated("Test/System", "Disabled");
    Animator* asleep = MakeAnimated("Test/System", "Asleep");
    Animator* dying = MakeAnimated("Test/System", "Dying");
    EXPECT_EQ(system->AnimatorCount(), 4u);
    disabled->SetEnabled(false);
    asleep->gameObject().SetActive(false);
    runtime->Destroy(&dying->gameObject());
    // Disabling and deactivating take effect on the count at once, whereas Destroy waits for the
    // end of the frame. That leaves "Running" and "Dying".
    EXPECT_EQ(system->AnimatorCount(), 2u);  // the dying one until the end of the frame
    Step(0.25);
    EXPECT_EQ(system->AnimatorCount(), 1u);
    Step(0.25);
    EXPECT_FLOAT_EQ(running->NormalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(disabled->NormalizedTime(), 0);
    EXPECT_FLOAT_EQ(asleep->NormalizedTime(), 0);
    EXPECT_EQ(runtime->GetSystem<AnimatorSystem>(), system);
}

TEST_F(AnimatorTest, AnAnimatorCreatedByAnEventStartsNextFrame) {
    Define("Test/Spawner", OneStateJson(1, true, 1, {"0.5"}));
    Define("Test/Spawned", OneStateJson(1, true, 1, {"0"}));
    Animator* a = MakeAnimated("Test/Spawner");
    engine::Runtime* rt = runtime.get();
    // Runs while the system is in the middle of its update, so the new animator joins the system's
    // set during that pass.
    a->GetComponent<Listener>()->reaction = [rt](std::string_view) {
        GameObject* go = rt->CreateObject("Child");
        go->AddComponent<Listener>()->who = "Child";
        go->AddComponent<Animator>()->SetController("Test/Spawned");
        return true;
    };
    Step(0.5);
    EXPECT_EQ(Take(), (std::vector<Call>{{"L", "E", "0.5", 1}}));
    Step(0.25);
    // The spawner is at 0.75 s and has no event in this frame, so the single call is the child's
    // entry, one frame after its creation.
    EXPECT_EQ(Take(), (std::vector<Call>{{"Child", "E", "0", 2}}));
}

}  // namespace
