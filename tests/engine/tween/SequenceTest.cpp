// Sequences: the layout of their timeline, their callbacks, loops and ease, and the tweens they own.

#include "engine/tween/Sequence.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using engine::Vec3;
using testsupport::Calls;
using testsupport::Track;
namespace tween = engine::tween;

// Supplies the two objects these tests share: `owner`, to which the sequences are usually bound,
// and `box`, which the tweens move. Keeping them apart lets a test destroy one side without the
// other. Time is counted in frames of 1/60 s, so 0.5 s is 30 frames.
class SequenceTest : public testsupport::TweenFixture {
  protected:
    void SetUp() override {
        // The base set-up has to run first, as Make relies on what the fixture prepares.
        TweenFixture::SetUp();
        owner = Make("Owner");
        box = Make("Box");
    }
    // Records the frame in which `name` happens (the frame being run, counting from 1).
    std::function<void()> Mark(const std::string& name) {
        // The name is captured by value because the callback runs long after Mark has returned.
        // `frame` counts the frames already finished, so the one being run is frame + 1.
        return [this, name] { events[name].push_back(frame + 1); };
    }
    Tween MoveX(float to, float duration) {
        // Linear easing makes the position proportional to time, so the expected values can be
        // worked out by hand.
        return tween::Move(box, Vec3(to, 0, 0), duration).SetEase(Ease::Linear);
    }
    GameObject* owner = nullptr;
    GameObject* box = nullptr;
    std::map<std::string, std::vector<int>> events;
};

TEST_F(SequenceTest, AppendPlaysTweensOneAfterTheOther) {
    Sequence s = tween::Sequence(owner);
    s.Append(MoveX(1, 0.5f).OnComplete(Mark("first")))
        .Append(tween::Move(box, Vec3(1, 1, 0), 0.5f).SetEase(Ease::Linear).OnComplete(Mark("second")))
        .OnComplete(Mark("sequence"));
    // Appending adds the lengths: 0.5 + 0.5.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Step(15);
    EXPECT_NEAR(box->transform().Position().x, 0.5f, 1e-4f);
    Step(30);  // 0.75 s: the second tween started from where the first left the box
    EXPECT_NEAR(box->transform().Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(box->transform().Position().y, 0.5f, 1e-4f);
    Step(20);
    EXPECT_EQ(box->transform().Position(), Vec3(1, 1, 0));
    // A vector with one entry checks both the frame and that the callback fired just once.
    EXPECT_EQ(events["first"], std::vector<int>{30});
    EXPECT_EQ(events["second"], std::vector<int>{60});
    EXPECT_EQ(events["sequence"], std::vector<int>{60});
    // A completed sequence is over, and its handle reports it as inactive.
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, TimelineLayout) {
    // Each entry's start and end frame (1/60 s frames) on a timeline built with every kind of placement.
    Sequence s = tween::Sequence(owner);
    GameObject* other = Make("Other");
    s.AppendInterval(0.25f)                                                            // 0 .. 0.25
        .AppendCallback(Mark("after interval"))                                        // 0.25
        .Append(MoveX(1, 0.25f).OnStart(Mark("a start")).OnComplete(Mark("a end")))    // 0.25 .. 0.5
        .Join(tween::Scale(other, 2.0f, 0.5f).OnComplete(Mark("joined end")))          // 0.25 .. 0.75
        .Insert(1.0f, tween::Scale(box, 3.0f, 0.25f).OnStart(Mark("inserted start")))  // 1 .. 1.25
        .InsertCallback(0.1f, Mark("early callback"))                                  // 0.1
        .PrependInterval(0.1f)                                                         // everything + 0.1
        .OnComplete(Mark("sequence end"));
    // The inserted scale ends last, at 1 + 0.25 = 1.25 s, and the prepended interval shifts
    // everything by 0.1 s.
    EXPECT_FLOAT_EQ(s.Duration(), 1.35f);
    Step(100);
    // Frames are the shifted times multiplied by 60: the early callback at 0.1 + 0.1 = 0.2 s is
    // frame 12, and the joined scale ending at 0.75 + 0.1 = 0.85 s is frame 51.
    const std::map<std::string, std::vector<int>> expected = {
        {"early callback", {12}}, {"after interval", {21}}, {"a start", {21}},      {"a end", {36}},
        {"joined end", {51}},     {"inserted start", {66}}, {"sequence end", {81}},
    };
    // Comparing whole maps also catches an event that fires twice or one that was not expected.
    EXPECT_EQ(events, expected);
    EXPECT_EQ(box->transform().LocalScale(), Vec3(3));
    EXPECT_EQ(other->transform().LocalScale(), Vec3(2));
}

TEST_F(SequenceTest, DelayedCallIsBoundToItsTarget) {
    tween::DelayedCall(owner, 0.5f, Mark("kept"));
    GameObject* doomed = Make("Doomed");
    tween::DelayedCall(doomed, 0.5f, Mark("dropped"));
    runtime->scheduler().Delay(owner, 0.5, Mark("scheduler"));
    Step(10);
    // Destroyed after 10 frames, well before the call is due at frame 30.
    runtime->Destroy(doomed);
    Step(50);
    EXPECT_EQ(events["kept"], std::vector<int>{30});
    // The scheduler's delay and the tween's delayed call agree on the frame for the same length of
    // time.
    EXPECT_EQ(events["scheduler"], std::vector<int>{30});
    EXPECT_TRUE(events["dropped"].empty());
    // In real time it ignores a stopped clock.
    runtime->clock().SetTimeScale(0);
    tween::DelayedCall(owner, 0.5f, Mark("real"), true);
    Step(30);
    // 60 frames have run before this call is made, so 0.5 s of real time ends at frame 90.
    EXPECT_EQ(events["real"], std::vector<int>{90});
}

TEST_F(SequenceTest, LoopsReplayTheTimeline) {
    // Twice through a 1 s timeline: a move 0 -> 1 on x, a scale 1 -> 2 from 0.5 s and a callback at 0.5 s.
    struct Case {
        LoopType type;
        float xAtOneAndAQuarter;
        float scaleAtOneAndAQuarter;  // a restart puts everything back as it was at the start
        std::vector<int> callbackFrames;
        float xAtEnd;
        float scaleAtEnd;
    };
    // At 1.25 s a restart is 0.25 s into the timeline again, before the scale begins. A yoyo is
    // running backwards and stands at 0.75 s, so x is 0.75 and the scale is half way from 1 to 2.
    // Going back it passes 0.5 s at 1.5 s, so the callback fires at frame 90 in both cases.
    const Case cases[] = {
        {LoopType::Restart, 0.25f, 1.0f, {30, 90}, 1.0f, 2.0f},
        {LoopType::Yoyo, 0.75f, 1.5f, {30, 90}, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Box and events are shared by the cases and must be put back before the tweens read their
        // start values.
        events.clear();
        box->transform().SetPosition(Vec3(0));
        box->transform().SetLocalScale(Vec3(1));
        Calls calls;
        // The frame counter runs on between cases, so the expected frames are offset by this.
        const int begin = frame;
        Sequence s = tween::Sequence(owner);
        s.Append(MoveX(1, 1))
            .Insert(0.5f, tween::Scale(box, 2.0f, 0.5f).SetEase(Ease::Linear))
            .InsertCallback(0.5f, Mark("half"))
            .SetLoops(2, c.type);
        Track(s, calls);
        Step(75);
        EXPECT_NEAR(box->transform().Position().x, c.xAtOneAndAQuarter, 1e-4f);
        EXPECT_NEAR(box->transform().LocalScale().x, c.scaleAtOneAndAQuarter, 1e-4f);
        // The step callback counts finished passes; the second is still running here.
        EXPECT_EQ(calls.step, 1);
        Step(45);
        std::vector<int> expected;
        for (int f : c.callbackFrames)
            expected.push_back(begin + f);
        EXPECT_EQ(events["half"], expected);
        // The end is compared exactly: a yoyo with two loops must come back to precisely where it
        // started.
        EXPECT_EQ(box->transform().Position().x, c.xAtEnd);
        EXPECT_EQ(box->transform().LocalScale().x, c.scaleAtEnd);
        EXPECT_EQ(calls.step, 2);
        EXPECT_EQ(calls.complete, 1);
        // Start belongs to the whole sequence and is not repeated for each loop.
        EXPECT_EQ(calls.start, 1);
    }
}

TEST_F(SequenceTest, EaseAppliesToTheWholeTimeline) {
    Sequence s = tween::Sequence(owner);
    // The tweens stay linear; only the sequence's own ease bends time.
    s.Append(MoveX(1, 0.5f)).Append(MoveX(2, 0.5f)).SetEase(Ease::InQuad);
    Step(30);  // half the time is a quarter of the timeline: half way through the first move
    EXPECT_NEAR(box->transform().Position().x, 0.5f, 1e-4f);
    Step(15);  // 0.75 s: 0.5625 of the timeline
    // The eased position is 0.75 * 0.75 = 0.5625, which is 0.0625 into the second move of 0.5, so
    // x is 1 + 0.125.
    EXPECT_NEAR(box->transform().Position().x, 1.125f, 1e-4f);
    Step(15);
    EXPECT_EQ(box->transform().Position().x, 2.0f);
}

TEST_F(SequenceTest, NestedSequencesAndDelays) {
    Sequence inner = tween::Sequence(owner);
    inner.Append(MoveX(1, 0.5f)).AppendCallback(Mark("inner end"));
    Sequence outer = tween::Sequence(owner);
    // A child's delay takes up room on the timeline, so the last move starts 0.25 s after the
    // inner sequence ends.
    outer.AppendInterval(0.25f).Append(inner).Append(
        MoveX(3, 0.25f).SetDelay(0.25f).OnStart(Mark("delayed")));
    outer.OnComplete(Mark("outer end"));
    // The parts add up as 0.25 interval + 0.5 inner + 0.25 delay + 0.25 move.
    EXPECT_FLOAT_EQ(outer.Duration(), 1.25f);
    Step(80);
    // The inner callback falls at 0.25 + 0.5 = 0.75 s of the outer timeline, frame 45.
    EXPECT_EQ(events["inner end"], std::vector<int>{45});
    EXPECT_EQ(events["delayed"], std::vector<int>{60});
    EXPECT_EQ(events["outer end"], std::vector<int>{75});
    EXPECT_EQ(box->transform().Position().x, 3.0f);
}

TEST_F(SequenceTest, KillingTheSequenceKillsItsTweens) {
    Calls child, seq;
    Tween move = Track(MoveX(5, 1), child);
    Sequence s = tween::Sequence(owner);
    s.Append(move).AppendCallback(Mark("never"));
    Track(s, seq);
    EXPECT_EQ(tween::PlayingCount(), 1);  // the move runs only inside the sequence
    Step(15);
    // Taken in mid-move, so that any movement after the kill would show.
    const Vec3 at = box->transform().Position();
    s.Kill();
    EXPECT_FALSE(move.IsActive());
    Step(60);
    EXPECT_EQ(box->transform().Position(), at);
    // The kill reaches the child as well, and each side hears of it once, with no completion
    // reported.
    EXPECT_EQ(child.kill, 1);
    EXPECT_EQ(seq.kill, 1);
    EXPECT_EQ(child.complete + seq.complete, 0);
    EXPECT_TRUE(events["never"].empty());
}

TEST_F(SequenceTest, ATweenInsideASequenceDoesNotRunOnItsOwn) {
    Tween move = MoveX(5, 0.5f);
    Sequence s = tween::Sequence(owner);
    s.Append(move);
    // With the sequence paused, any movement of the box could come only from the tween running by
    // itself.
    s.Pause();
    Step(60);
    EXPECT_EQ(box->transform().Position(), Vec3(0));
    // Being held by a sequence leaves a tween active but not playing.
    EXPECT_TRUE(move.IsActive());
    EXPECT_FALSE(move.IsPlaying());
    // Its own controls are refused: the sequence decides.
    move.Kill();
    move.Complete();
    EXPECT_TRUE(move.IsActive());
    // The refusal is logged, so a stray Kill or Complete does not vanish silently.
    EXPECT_TRUE(engine::Log::Contains("inside a sequence"));
    s.Play();
    Step(30);
    EXPECT_EQ(box->transform().Position(), Vec3(5, 0, 0));
}

TEST_F(SequenceTest, RefusedAdditions) {
    Tween running = MoveX(1, 1);
    // One frame sets the move playing by itself, which is what makes the next Append invalid.
    Step();
    Sequence s = tween::Sequence(owner);
    s.Append(running);  // already playing on its own
    Sequence other = tween::Sequence(owner);
    Tween shared = MoveX(2, 1);
    other.Append(shared);
    s.Append(shared);  // already in a sequence
    // A sequence may not contain itself, neither directly as here nor through another one, as
    // tried two lines below.
    other.Append(other);
    s.Append(other);
    other.Append(s);  // would contain itself
    // Only `other`, with the 1 s of `shared`, was accepted; any of the refused additions would
    // have made this longer.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    // Once the first frame has run, the timeline is fixed and further additions are refused.
    Step();
    s.AppendCallback(Mark("late"));  // the sequence is playing
    s.AppendInterval(3);
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Step(120);
    EXPECT_TRUE(events["late"].empty());
    // After 120 frames the 1 s sequence has ended, which shows that the late 3 s interval was not
    // added.
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, AChildWhoseTargetDiesIsDroppedAndTheRestPlaysOn) {
    GameObject* doomed = Make("Doomed");
    Calls lost;
    Sequence s = tween::Sequence(owner);
    s.Append(Track(tween::Move(doomed, Vec3(1), 0.5f), lost)).Append(MoveX(2, 0.5f)).OnComplete(Mark("end"));
    Step(10);
    // Removed at once, in the middle of its own tween.
    runtime->DestroyImmediate(doomed);
    Step(60);
    // A child lost with its target gets neither a complete nor a kill callback.
    EXPECT_EQ(lost.complete + lost.kill, 0);
    // The lost child keeps its place on the timeline: the second move still starts at 0.5 s and
    // the end stays at frame 60.
    EXPECT_EQ(events["end"], std::vector<int>{60});
    EXPECT_EQ(box->transform().Position(), Vec3(2, 0, 0));
}

TEST_F(SequenceTest, TheSequencesTargetDyingDropsEverything) {
    GameObject* holder = Make("Holder");
    Calls child, seq;
    // The sequence is bound to `holder` while its tween moves `box`, so the tween's own target
    // outlives the sequence.
    Sequence s = tween::Sequence(holder);
    s.Append(Track(MoveX(1, 0.5f), child)).InsertCallback(0.75f, Mark("after"));
    Track(s, seq);
    Step(10);
    runtime->Destroy(holder);
    Step(60);
    // Losing the target differs from Kill: everything is dropped without a single callback, even
    // for the child whose box is still alive.
    EXPECT_EQ(child.complete + child.kill + seq.complete + seq.kill, 0);
    EXPECT_TRUE(events["after"].empty());
    EXPECT_EQ(tween::PlayingCount(), 0);
}

TEST_F(SequenceTest, ACallbackMayKillItsOwnSequence) {
    Calls seq;
    Sequence s = tween::Sequence(owner);
    // The kill comes from inside the sequence's own update at 0.25 s, so the update has to stop
    // there and not go on to the later entries. The lambda holds `s` by reference, which is valid
    // because `s` lives until the test ends.
    s.AppendInterval(0.25f)
        .AppendCallback([&s] { s.Kill(); })
        .AppendInterval(0.25f)
        .AppendCallback(Mark("later"));
    Track(s, seq);
    Step(60);
    // The kill is reported once, and the sequence does not count as completed even though time
    // runs on past its full length of 0.5 s.
    EXPECT_EQ(seq.kill, 1);
    EXPECT_EQ(seq.complete, 0);
    EXPECT_TRUE(events["later"].empty());
}

}  // namespace
