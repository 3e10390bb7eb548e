// A tween's timing, loops and options, seen through its handle.

#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Scheduler.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::Tween;
using engine::Vec3;
using testsupport::Calls;
using testsupport::Track;
namespace tween = engine::tween;

// Runs tweens frame by frame and compares the driven value and the callback counts with numbers
// worked out by hand. Most tests make a tween, wrap it in Track so that a Calls object counts its
// callbacks, and step to the frame before an expected event, then once more onto it. FloatTo
// drives the shared `value`, and a tween starts from whatever that holds, so tests that loop over
// cases with it reset it first. SetUp runs the base set-up before making `owner`, which FloatTo
// needs.
class TweenTest : public testsupport::TweenFixture {
  protected:
    // A float tween on `value`, owned by `owner`.
    Tween FloatTo(float to, float duration) {
        return tween::To(
            owner, [this] { return value; }, [this](float v) { value = v; }, to, duration);
    }
    void SetUp() override {
        TweenFixture::SetUp();
        owner = Make("Owner");
    }
    GameObject* owner = nullptr;
    float value = 0;
};

TEST_F(TweenTest, ReachesItsExactEndInTheFirstFrameItsDurationHasElapsed) {
    struct Case {
        float duration;
        double frameSeconds;
        // The first frame n at which n * frameSeconds reaches the duration: 0.25 s in frames of
        // 0.1 s ends on frame 3 (0.3 s), 1 s in frames of 0.3 s on frame 4 (1.2 s). A zero
        // duration still takes one frame.
        int endFrame;
    };
    // As floats, 0.1f and 1.0f / 3 are slightly more than a tenth and a third, yet must end on
    // frames 6 and 10: the end has to allow for rounding, or both would come a frame late.
    const Case cases[] = {
        {0.5f, 1.0 / 60, 30}, {0.1f, 1.0 / 60, 6}, {1.0f / 3, 1.0 / 30, 10},
        {0.25f, 0.1, 3},      {1.0f, 0.3, 4},      {0.0f, 1.0 / 60, 1},
    };
    const Vec3 end(3, -2, 7.25f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "duration " << c.duration << " frame " << c.frameSeconds);
        GameObject* go = Make("Box");
        Calls calls;
        const Tween t = Track(tween::Move(go, end, c.duration), calls);
        // Runs no frame for the zero duration, which is why the checks of a tween still under way
        // are skipped when endFrame is 1.
        Step(c.endFrame - 1, c.frameSeconds);
        if (c.endFrame > 1) {
            EXPECT_NE(go->transform().Position(), end);
            EXPECT_EQ(calls.complete, 0);
            EXPECT_TRUE(t.IsActive());
        }
        Step(1, c.frameSeconds);
        EXPECT_EQ(go->transform().Position(), end);
        EXPECT_EQ(calls.complete, 1);
        EXPECT_FALSE(t.IsActive());
        // Spare frames: a finished tween that was still being run would raise the counts. `update`
        // equals endFrame because the ending frame counts too.
        Step(10, c.frameSeconds);
        EXPECT_EQ(go->transform().Position(), end);
        EXPECT_EQ(calls.start, 1);
        EXPECT_EQ(calls.step, 1);
        EXPECT_EQ(calls.complete, 1);
        EXPECT_EQ(calls.kill, 1);
        EXPECT_EQ(calls.update, c.endFrame);
    }
}

TEST_F(TweenTest, ValueFollowsTheEaseOfItsElapsedTime) {
    struct Case {
        Ease ease;
        int frame;  // of 1/60 s, in a 1 s tween from 0 to 8
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 15, 2.0f},   // 8 * 0.25
        {Ease::OutQuad, 15, 3.5f},  // 8 * 0.4375
        {Ease::InCubic, 30, 1.0f},  // 8 * 0.125
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::ToString(c.ease));
        value = 0;
        FloatTo(8, 1).SetEase(c.ease);
        Step(c.frame);
        EXPECT_NEAR(value, c.expected, 1e-4f);
        // After 15 or 30 of its 60 frames the tween is still running; left alive it would go on
        // writing `value` during the next case.
        tween::KillAll();
    }
}

// A component that starts a tween and a scheduler delay of the same length in one of its Updates.
class Starter : public engine::Component {
  public:
    int startFrame = 3;
    int frames = 0;
    // Both stay at -1 until their callbacks run, so a callback that never comes fails the test.
    int tweenFrame = -1;
    int delayFrame = -1;
    void Update() override {
        if (++frames != startFrame) return;
        tween::Move(&gameObject(), Vec3(1, 0, 0), 0.5f).OnComplete([this] { tweenFrame = frames; });
        engine::Runtime::Current()->scheduler().Delay(this, 0.5, [this] { delayFrame = frames; });
    }
};

TEST_F(TweenTest, MadeDuringUpdateItEndsWithADelayedCallOfTheSameLength) {
    auto* starter = Make("Starter")->AddComponent<Starter>();
    Step(40);
    // 0.5 s is 30 frames of 1/60 s: started in frame 3, both end in frame 33, within the 40
    // stepped.
    EXPECT_EQ(starter->tweenFrame, starter->startFrame + 30);
    EXPECT_EQ(starter->delayFrame, starter->tweenFrame);
}

TEST_F(TweenTest, DelayCountsBeforeTheFirstLoopOnlyAndStartValueIsReadAfterIt) {
    GameObject* go = Make("Box");
    Calls calls;
    // The delay is 15 frames and each loop 30, so the tween ends on frame 75. A delay before each
    // loop would end it on frame 90.
    Track(tween::Move(go, Vec3(0, 4, 0), 0.5f), calls).SetDelay(0.25f).SetLoops(2).SetEase(Ease::Linear);
    Step(5);
    EXPECT_EQ(calls.start, 0);
    go->transform().SetPosition(Vec3(2, 0, 0));  // moved during the delay: the tween starts from here
    Step(10);                                    // 0.25 s
    EXPECT_EQ(calls.start, 1);
    EXPECT_EQ(go->transform().Position(), Vec3(2, 0, 0));
    Step(15);  // 0.5 s: half way through the first loop
    EXPECT_NEAR(go->transform().Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(go->transform().Position().y, 2.0f, 1e-4f);
    Step(15);  // 0.75 s: first loop ends, the second starts at once
    EXPECT_EQ(calls.step, 1);
    Step(29);
    EXPECT_EQ(calls.complete, 0);
    Step(1);  // 1.25 s = 0.25 delay + 2 loops of 0.5
    EXPECT_EQ(calls.step, 2);
    EXPECT_EQ(calls.complete, 1);
    EXPECT_EQ(go->transform().Position(), Vec3(0, 4, 0));
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        int loops;
        Ease ease;
        // 75 frames in, Restart has begun again from 0 and gives 10 * 0.25 = 2.5, Yoyo is on its
        // way back at 10 * 0.75 = 7.5, and Incremental goes on from the first loop's end: 10 + 2.5
        // = 12.5.
        float atOneAndAQuarter;  // of a 1 s tween from 0 to 10
        float final;
    };
    const Case cases[] = {
        {LoopType::Restart, 3, Ease::Linear, 2.5f, 10},
        {LoopType::Yoyo, 2, Ease::Linear, 7.5f, 0},
        {LoopType::Yoyo, 3, Ease::Linear, 7.5f, 10},
        // Backwards the ease runs backwards in time: 10 * OutQuad(0.75), not 10 * (1 - OutQuad(0.25)).
        {LoopType::Yoyo, 2, Ease::OutQuad, 9.375f, 0},
        {LoopType::Incremental, 3, Ease::Linear, 12.5f, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " loops " << c.loops);
        value = 0;
        Calls calls;
        Track(FloatTo(10, 1), calls).SetLoops(c.loops, c.type).SetEase(c.ease);
        Step(75);
        EXPECT_NEAR(value, c.atOneAndAQuarter, 1e-3f);
        EXPECT_EQ(calls.step, 1);
        // Stops one frame short of the end: 2 loops need 120 - 75 - 1 = 44 more, reaching frame
        // 119. A case with a single loop would make this count negative.
        Step(60 * c.loops - 75 - 1);
        EXPECT_EQ(calls.complete, 0);
        Step(1);
        EXPECT_EQ(value, c.final);
        EXPECT_EQ(calls.step, c.loops);
        EXPECT_EQ(calls.complete, 1);
    }
}

TEST_F(TweenTest, EndlessLoopsDoNotDrift) {
    Calls calls;
    const Tween t = Track(FloatTo(10, 0.1f), calls).SetLoops(-1).SetEase(Ease::Linear);
    Step(6003);  // 100.05 s: half way through loop 1001
    // The value moves 100 units a second, so a tolerance of 0.01 allows a clock error of only 0.1
    // ms after 1000 loops.
    EXPECT_NEAR(value, 5.0f, 1e-2f);
    EXPECT_EQ(calls.step, 1000);
    EXPECT_EQ(calls.complete, 0);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
}

TEST_F(TweenTest, FromJumpsToTheGivenValueAndComesBack) {
    GameObject* go = Make("Box", Vec3(5, 0, 0));
    // From() swaps the ends: the given value becomes the start, and the position held at the call
    // becomes the end. From(true) takes the value as an offset from that position, 5 + 1 = 6.
    tween::Move(go, Vec3(0, 1, 0), 0.5f).From();
    EXPECT_EQ(go->transform().Position(), Vec3(0, 1, 0));  // at once, before any frame
    GameObject* rel = Make("Relative", Vec3(5, 0, 0));
    tween::Move(rel, Vec3(1, 0, 0), 0.5f).From(true);
    EXPECT_EQ(rel->transform().Position(), Vec3(6, 0, 0));
    Step(30);
    EXPECT_EQ(go->transform().Position(), Vec3(5, 0, 0));
    EXPECT_EQ(rel->transform().Position(), Vec3(5, 0, 0));
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    GameObject* go = Make("Box", Vec3(1, 1, 1));
    tween::LocalMove(go, Vec3(0, 2, 0), 0.5f).SetRelative();
    tween::Scale(go, 1.0f, 0.5f).SetRelative();
    Step(30);
    EXPECT_EQ(go->transform().LocalPosition(), Vec3(1, 3, 1));
    EXPECT_EQ(go->transform().LocalScale(), Vec3(2, 2, 2));
}

TEST_F(TweenTest, PauseStopsItsClockAndPlayResumes) {
    Calls calls;
    Tween t = Track(FloatTo(10, 1), calls).SetEase(Ease::Linear);
    Step(30);
    t.Pause();
    const float paused = value;
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    // Paused frames must not count: 30 played before and 30 after make up the 1 s.
    Step(100);
    EXPECT_EQ(value, paused);
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-4f);
    t.TogglePause();
    EXPECT_TRUE(t.IsPlaying());
    Step(29);
    EXPECT_EQ(calls.complete, 0);
    Step(1);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(calls.complete, 1);
}

TEST_F(TweenTest, CompleteAndKill) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        bool complete;  // Complete() (or Kill(true)) rather than Kill()
        float expected;
        int completeCalls;
    };
    // Complete() on an endless tween finishes the loop it is in: at 1.25 s the Yoyo is running
    // backwards, so it lands on 0 and not on 10.
    const Case cases[] = {
        {"complete", 1, LoopType::Restart, true, 10, 1},
        {"complete forever in a backward loop", -1, LoopType::Yoyo, true, 0, 1},
        {"kill", 1, LoopType::Restart, false, 2.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        Calls calls;
        Tween t = Track(FloatTo(10, 1), calls).SetLoops(c.loops, c.type).SetEase(Ease::Linear);
        Step(c.loops < 0 ? 75 : 15);  // in the second (backward) loop when looping
        const float before = value;
        if (c.complete) {
            t.Complete();
        } else {
            t.Kill();
        }
        EXPECT_FALSE(t.IsActive());
        EXPECT_NEAR(c.complete ? value : before, c.expected, 1e-4f);
        Step(5);
        EXPECT_EQ(calls.complete, c.completeCalls);
        EXPECT_EQ(calls.kill, 1);
    }
    // Kill(true) is Complete().
    value = 0;
    Calls calls;
    // No frame has run yet, so the start callback has to come from the completion itself.
    Track(FloatTo(10, 1), calls).Kill(true);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(calls.start, 1);
    EXPECT_EQ(calls.complete, 1);
    EXPECT_EQ(calls.kill, 1);
}

TEST_F(TweenTest, Queries) {
    Tween t = FloatTo(10, 0.5f).SetDelay(0.1f).SetLoops(3);
    EXPECT_FLOAT_EQ(t.Duration(), 1.5f);
    EXPECT_FLOAT_EQ(t.Duration(false), 0.5f);
    Step(15);
    // 15 frames are 0.25 s, less the delay of 0.1 s.
    EXPECT_NEAR(t.Elapsed(), 0.15f, 1e-4f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(tween::PlayingCount(), 1);
}

TEST_F(TweenTest, AStaleHandleNeverReachesTheTweenThatReusesItsSlot) {
    Tween old = FloatTo(10, 0.1f);
    Step(6);
    ASSERT_FALSE(old.IsActive());
    // Captured by reference, so the tween must be over before this local goes; the 60 frames below
    // are exactly its 1 s.
    float other = 0;
    Tween fresh = tween::To(
        owner, [&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    old.Pause();
    old.Kill();
    old.SetEase(Ease::InBack).SetLoops(5);
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_FALSE(fresh == old);
    Step(60);
    EXPECT_EQ(other, 1.0f);
}

TEST_F(TweenTest, AnEmptyHandleDoesNothing) {
    Tween none;
    // The setters can still be chained on an empty handle, and the callback must not run, even on
    // the Complete() below.
    none.SetEase(Ease::OutBack).SetLoops(2).OnComplete([] { FAIL(); });
    none.Pause();
    none.Complete();
    none.Kill();
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.IsPlaying());
    EXPECT_EQ(none.Elapsed(), 0.0f);
}

}  // namespace
