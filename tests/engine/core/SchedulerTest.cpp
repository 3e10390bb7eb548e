// Delayed calls and routines in game and real time, bound to their targets.

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using engine::Component;
using engine::Routine;
using engine::TimeKind;

class SchedulerTest : public testsupport::RuntimeFixture {
  protected:
    // Asks the runtime on each call, so no test keeps a scheduler reference of its own.
    engine::Scheduler& sched() { return runtime->scheduler(); }
    // Frames of 0.1 s until `fired`, returning how many frames it took (or -1).
    int FramesUntil(const bool& fired, int limit = 100) {
        // Counting starts at 1 and `fired` is read after the step, so a call made in the first
        // frame gives 1. `fired` comes by reference because the callback changes it while the loop
        // runs.
        for (int i = 1; i <= limit; ++i) {
            runtime->Step(0.1);
            if (fired) return i;
        }
        return -1;
    }
};

TEST_F(SchedulerTest, DelayInGameAndRealTime) {
    struct Case {
        TimeKind kind;
        float timeScale;
        int expectedFrames;
    };
    const Case cases[] = {
        {TimeKind::Game, 1.0f, 5},   // 0.5 s at 0.1 s a frame
        {TimeKind::Game, 0.5f, 10},  // half speed: twice as many frames
        {TimeKind::Real, 0.0f, 5},   // real time ignores the time scale
        {TimeKind::Real, 2.0f, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " scale " << c.timeScale);
        // Each case sets its own scale, so none inherits the last one's. At scale 0.5 a 0.1 s step
        // adds 0.05 s of game time, and 0.5 / 0.05 gives the 10 frames expected.
        runtime->clock().SetTimeScale(c.timeScale);
        engine::GameObject* owner = runtime->CreateObject("Owner");
        bool fired = false;
        sched().Delay(
            owner, 0.5, [&] { fired = true; }, c.kind);
        EXPECT_EQ(FramesUntil(fired), c.expectedFrames);
        // The callback holds a reference to this turn's `fired`, so the owner goes before that
        // local does; a call that had not fired yet could otherwise outlive it.
        runtime->DestroyImmediate(owner);
    }
}

TEST_F(SchedulerTest, CallsDieWithTheirTarget) {
    engine::GameObject* owner = runtime->CreateObject("Owner");
    int calls = 0;
    sched().Delay(owner, 0.05, [&] { ++calls; });
    sched().Repeat(owner, 0, 0.1, [&] { ++calls; });
    sched().NextFrame(owner, [&] { ++calls; });
    sched().WaitUntil(
        owner, [] { return true; }, [&] { ++calls; });
    // Four kinds of call are queued by now and no frame has run, so a count above 0 comes from a
    // call that outlived its target.
    runtime->Destroy(owner);
    runtime->StepFrames(10, 0.1);
    EXPECT_EQ(calls, 0) << "destroyed in the frame they were made: never called";
}

TEST_F(SchedulerTest, RepeatFiresOncePerIntervalAndCanBeCancelled) {
    engine::GameObject* owner = runtime->CreateObject("Owner");
    int calls = 0;
    const engine::TaskId id = sched().Repeat(owner, 0.0, 0.25, [&] { ++calls; });
    runtime->StepFrames(10, 0.1);  // t = 0.1 .. 1.0: fires at 0.1 (first), 0.35→0.4, 0.6, 0.9 ...
    // Four firings if the intervals count from the first one at 0.1 s, five if they count from 0:
    // 0.1, 0.3, 0.5, 0.8 and 1.0. Both are accepted.
    EXPECT_GE(calls, 4);
    EXPECT_LE(calls, 5);
    sched().Cancel(id);
    const int before = calls;
    runtime->StepFrames(10, 0.1);
    EXPECT_EQ(calls, before);
}

TEST_F(SchedulerTest, WaitUntilChecksOnceAFrame) {
    engine::GameObject* owner = runtime->CreateObject("Owner");
    int checks = 0;
    bool done = false;
    // The condition counts its own calls and turns true on the third, so `done` and `checks`
    // together show one check a frame and none after success.
    sched().WaitUntil(
        owner, [&] { return ++checks >= 3; }, [&] { done = true; });
    EXPECT_EQ(checks, 0) << "first check on the next frame";
    Frames(3);
    EXPECT_TRUE(done);
    EXPECT_EQ(checks, 3);
    Frames(3);
    EXPECT_EQ(checks, 3);
}

class Script : public Component {
  public:
    std::vector<std::string> log;
    bool ready = false;
    Routine Run() {
        log.push_back("start");
        co_await engine::WaitForSeconds(0.3);
        log.push_back("after 0.3");
        co_await engine::WaitUntil([this] { return ready; });
        log.push_back("ready");
        // The child runs at once to its own first wait, so "ready" and "child" are logged in one
        // frame.
        co_await Child();
        log.push_back("child done");
        co_await engine::NextFrame();
        log.push_back("end");
    }
    Routine Child() {
        log.push_back("child");
        co_await engine::WaitFrames(2);
        log.push_back("child after 2 frames");
    }
    Routine Forever() {
        while (true) {
            log.push_back("tick");
            co_await engine::NextFrame();
        }
    }
};

TEST_F(SchedulerTest, RoutineWaitsAndNests) {
    Script* s = runtime->CreateObject("S")->AddComponent<Script>();
    s->StartRoutine(s->Run());
    EXPECT_EQ(s->log, (std::vector<std::string>{"start"})) << "runs at once up to its first wait";
    runtime->StepFrames(2, 0.1);
    EXPECT_EQ(s->log.size(), 1u);
    runtime->Step(0.1);
    EXPECT_EQ(s->log.back(), "after 0.3");
    // The routine now waits on `ready`, which is still false, so this frame logs nothing.
    runtime->Step(0.1);
    EXPECT_EQ(s->log.back(), "after 0.3");
    s->ready = true;
    runtime->Step(0.1);
    EXPECT_EQ(s->log.back(), "child");
    // This is the first of the child's two frames, so its last line is unchanged.
    runtime->Step(0.1);
    EXPECT_EQ(s->log.back(), "child");
    runtime->Step(0.1);
    // The parent goes on in the same frame its child finished.
    EXPECT_EQ(s->log.back(), "child done");
    runtime->Step(0.1);
    EXPECT_EQ(s->log.back(), "end");
    EXPECT_EQ(runtime->scheduler().PendingCount(), 0u);
}

TEST_F(SchedulerTest, RoutineStopsWhenObjectDeactivatedOrDestroyed) {
    Script* s = runtime->CreateObject("S")->AddComponent<Script>();
    s->StartRoutine(s->Forever());
    Frames(2);
    // One tick comes from StartRoutine itself and one from each of the two frames.
    EXPECT_EQ(s->log.size(), 3u);
    s->gameObject().SetActive(false);
    Frames(2);
    EXPECT_EQ(s->log.size(), 3u);

    Script* t = runtime->CreateObject("T")->AddComponent<Script>();
    t->StartRoutine(t->Forever());
    runtime->Destroy(&t->gameObject());
    Frames(3);  // the frame is freed with the component; ASan would see a use after free
    // Counts the whole scheduler, so it also shows that deactivating the first object ended its
    // routine instead of pausing it.
    EXPECT_EQ(runtime->scheduler().PendingCount(), 0u);
}

TEST_F(SchedulerTest, RoutineThatDestroysItsOwnObject) {
    struct SelfDestruct : Component {
        Routine Run() {
            co_await engine::NextFrame();
            // The coroutine is still running when it asks for its object's destruction, so its
            // frame has to last until the next co_await. That wait must then not be resumed.
            engine::Runtime::Current()->Destroy(&gameObject());
            co_await engine::NextFrame();
            ADD_FAILURE() << "resumed after its object was destroyed";
        }
    };
    auto* c = runtime->CreateObject("X")->AddComponent<SelfDestruct>();
    c->StartRoutine(c->Run());
    Frames(5);
    EXPECT_EQ(runtime->scheduler().PendingCount(), 0u);
}

}  // namespace
