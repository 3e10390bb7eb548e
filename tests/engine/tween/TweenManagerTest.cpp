// The tween service: time bases, control by id and target, targets that die, and callbacks that change the
// set of tweens while it runs.

#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

using engine::Component;
using engine::Ease;
using engine::GameObject;
using engine::Ref;
using engine::Tween;
using engine::TweenManager;
using engine::Vec3;
using testsupport::Calls;
using testsupport::Track;
namespace tween = engine::tween;

// Drives many tweens through one runtime and checks when they run, stop and call back. Most tests
// wrap a tween in Track, which adds counters to its callbacks, then step frames and compare the
// counts with the object's state. A later call to OnUpdate or OnComplete replaces the counter
// Track put there, so such a callback has to count for itself if the test needs the number. Tweens
// run in the order they were made, and the expected counts of the tests that kill from callbacks
// depend on that.
class TweenManagerTest : public testsupport::TweenFixture {};

TEST_F(TweenManagerTest, GameTimeFollowsTheTimeScaleAndRealTimeDoesNot) {
    struct Case {
        float timeScale;
        bool realTime;
        // The tween lasts 0.5 s, which is 30 frames of 1/60 s. At time scale 2 each frame adds
        // 1/30 s of game time, so 15 are enough; at 0 game time stands still and only real time
        // gets there.
        int endFrame;  // -1: never
    };
    const Case cases[] = {
        {1.0f, false, 30}, {2.0f, false, 15}, {0.0f, false, -1}, {0.0f, true, 30}, {2.0f, true, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " real " << c.realTime);
        runtime->clock().SetTimeScale(c.timeScale);
        GameObject* go = Make("Box");
        Calls calls;
        Track(tween::Move(go, Vec3(1, 0, 0), 0.5f), calls).SetRealTime(c.realTime);
        // Stays -1 if the tween doesn't complete within 60 frames, which matches the table's mark
        // for never.
        int endedAt = -1;
        for (int f = 1; f <= 60 && endedAt < 0; ++f) {
            Step();
            if (calls.complete > 0) endedAt = f;
        }
        EXPECT_EQ(endedAt, c.endFrame);
        if (c.endFrame < 0) {
            EXPECT_EQ(go->transform().Position(), Vec3(0));
        }
        // The tween frozen at scale 0 is still alive here, and its callbacks refer to this
        // iteration's `calls`.
        tween::KillAll();
    }
}

TEST_F(TweenManagerTest, FirstUseAddsAManagerToTheRuntime) {
    // A second runtime, because the fixture has already added a manager to its own. Making the
    // first tween must add one to the runtime that the object belongs to.
    engine::Runtime fresh;
    fresh.SetActiveScene(fresh.CreateScene("Fresh"));
    ASSERT_EQ(fresh.GetSystem<TweenManager>(), nullptr);
    GameObject* go = fresh.CreateObject("Box");
    const Tween t = tween::Move(go, Vec3(0, 0, 2), 0.1f);
    ASSERT_NE(fresh.GetSystem<TweenManager>(), nullptr);
    EXPECT_TRUE(t.IsActive());
    fresh.StepFrames(6);
    EXPECT_EQ(go->transform().Position(), Vec3(0, 0, 2));
}

// Each refused call has a different cause: no object, no owner, no setter, no points, or an object
// about to be destroyed. The caller still gets a handle it can query.
TEST_F(TweenManagerTest, BadInputGivesAnInactiveHandle) {
    GameObject* go = Make("Box");
    EXPECT_FALSE(tween::Move(nullptr, Vec3(1), 1).IsActive());
    EXPECT_FALSE(tween::To(
                     nullptr, [] { return 0.0f; }, [](float) {}, 1.0f, 1)
                     .IsActive());
    EXPECT_FALSE(tween::Count(go, 0, 5, 1, nullptr).IsActive());
    EXPECT_FALSE(tween::Path(go, {}, 1).IsActive());
    runtime->Destroy(go);
    EXPECT_FALSE(tween::Move(go, Vec3(1), 1).IsActive());  // its destruction is pending
    // A bad duration is logged and taken as 0: the tween ends at its first frame.
    GameObject* other = Make("Other");
    tween::Move(other, Vec3(1), -3);
    Step();
    EXPECT_EQ(other->transform().Position(), Vec3(1));
    EXPECT_TRUE(engine::Log::Contains("bad duration"));
}

TEST_F(TweenManagerTest, KillAndCompleteById) {
    GameObject* go = Make("Box");
    Calls a, b, c, d;
    // Two tweens share the number 7, so one call must end both and report 2; a second call finds
    // nothing and reports 0.
    Track(tween::Move(go, Vec3(1, 0, 0), 1), a).SetId(7);
    Track(tween::Scale(go, 2.0f, 1), b).SetId(7);
    Track(tween::LocalRotate(go, Vec3(0, 90, 0), 1), c).SetId(8);
    Tween named = Track(tween::Jump(Make("Jumper"), Vec3(0, 0, 3), 1, 1, 1), d).SetId(std::string("hop"));
    Step(10);
    // Taken after ten frames, partway through the move, to prove later that the killed tween
    // neither finished nor went back.
    const Vec3 position = go->transform().Position();
    EXPECT_EQ(tween::KillById(7), 2);
    EXPECT_EQ(tween::KillById(7), 0);
    // With `true` the tween is completed before it goes, so its OnComplete runs. The kills without
    // it left a.complete and b.complete at 0. The id was set as a std::string and is found by a
    // literal.
    EXPECT_EQ(tween::KillById("hop", true), 1);
    EXPECT_EQ(a.kill, 1);
    EXPECT_EQ(b.kill, 1);
    EXPECT_EQ(a.complete + b.complete, 0);
    EXPECT_EQ(d.complete, 1);
    EXPECT_FALSE(named.IsActive());
    // Together with the first ten this makes 70 frames, more than the 60 that the tween with id 8
    // needs.
    Step(60);
    EXPECT_EQ(go->transform().Position(), position);  // killed tweens never write again
    EXPECT_EQ(c.complete, 1);                         // the other id ran on
}

// No frame is stepped in this test: tweens must be found as soon as they are made, and killing
// with completion must write the end value at once.
TEST_F(TweenManagerTest, KillTargetMatchesTheOwnerAndTheMovedObject) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    Component* asker = Make("Asker")->AddComponent<Component>();
    Calls moved, owned, other;
    Track(tween::Move(a, Vec3(1, 0, 0), 1), moved);
    // This tween changes b but is registered to the component, so killing by the component has to
    // find it.
    Track(tween::Scale(b, 3.0f, 1), owned).SetTarget(asker);
    Track(tween::Move(b, Vec3(0, 0, 4), 1), other);
    EXPECT_TRUE(tween::IsTweening(a));
    EXPECT_TRUE(tween::IsTweening(asker));
    EXPECT_EQ(tween::KillTarget(a), 1);
    EXPECT_EQ(tween::KillTarget(asker, true), 1);
    EXPECT_EQ(b->transform().LocalScale(), Vec3(3));
    EXPECT_EQ(moved.kill, 1);
    EXPECT_EQ(owned.complete, 1);
    EXPECT_FALSE(tween::IsTweening(a));
    // Only the move is left on b, since its scale tween ended with the component's call above.
    EXPECT_EQ(tween::KillTarget(b, true), 1);
    EXPECT_EQ(b->transform().Position(), Vec3(0, 0, 4));
    EXPECT_EQ(tween::PlayingCount(), 0);
}

TEST_F(TweenManagerTest, PauseAndPlayByIdAndTarget) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    tween::Move(a, Vec3(1, 0, 0), 1).SetId(1);
    tween::Move(b, Vec3(1, 0, 0), 1).SetId("b");
    tween::Scale(b, 2.0f, 1);
    EXPECT_EQ(tween::PlayingCount(), 3);
    EXPECT_EQ(tween::PauseById(1), 1);
    // Finds both tweens of b, the move with an id and the scale without one.
    EXPECT_EQ(tween::PauseTarget(b), 2);
    EXPECT_EQ(tween::PlayingCount(), 0);
    // Paused tweens drop out of the playing count but remain active, ready to be resumed.
    EXPECT_EQ(tweens->ActiveCount(), 3);
    Step(30);
    EXPECT_EQ(a->transform().Position(), Vec3(0));
    // Resumes only b's move; its scale stays paused until PlayTarget.
    EXPECT_EQ(tween::PlayById("b"), 1);
    EXPECT_EQ(tween::PlayingCount(), 1);
    EXPECT_EQ(tween::PlayTarget(a), 1);
    EXPECT_EQ(tween::PlayTarget(b), 2);  // already playing ones count too
    // All three were paused before their first frame, so each still needs its whole second, or 60
    // frames.
    Step(60);
    EXPECT_EQ(a->transform().Position(), Vec3(1, 0, 0));
    EXPECT_EQ(b->transform().LocalScale(), Vec3(2));
    EXPECT_EQ(tween::PlayingCount(), 0);
}

TEST_F(TweenManagerTest, KillAll) {
    Calls calls;
    for (int i = 0; i < 20; ++i)
        Track(tween::Move(Make("Box"), Vec3(1), 1), calls);
    // The result counts the tweens ended, and each of them runs its OnKill once, even though no
    // frame has been stepped.
    EXPECT_EQ(tween::KillAll(), 20);
    EXPECT_EQ(calls.kill, 20);
    EXPECT_EQ(tween::PlayingCount(), 0);
}

// Watches an object from LateUpdate (after the tweens) to see whether it still moves.
class Watcher : public Component {
  public:
    Ref<GameObject> watched;
    std::vector<Vec3> seen;
    void LateUpdate() override {
        // Nothing is recorded once the reference no longer yields the object, so `seen` holds only
        // positions that could really be read.
        if (GameObject* g = watched.Get()) seen.push_back(g->transform().Position());
    }
};

// A component whose field is tweened through callbacks that capture it.
class Gauge : public Component {
  public:
    float level = 0;
    Tween Fill(float duration) {
        // Passing `this` as the owner ties the tween to the component's life. Both lambdas hold
        // the raw pointer, so the tween must not outlive it.
        return tween::To(
            this, [this] { return level; }, [this](float v) { level = v; }, 1.0f, duration);
    }
};

TEST_F(TweenManagerTest, ATweenStopsForGoodWhenItsTargetIsDestroyed) {
    enum class Way { Destroy, DestroyImmediate, DestroyParent, DestroyOwner };
    const Way ways[] = {Way::Destroy, Way::DestroyImmediate, Way::DestroyParent, Way::DestroyOwner};
    for (Way way : ways) {
        SCOPED_TRACE(static_cast<int>(way));
        GameObject* parent = Make("Parent");
        GameObject* go = runtime->CreateObject("Child", parent);
        auto* owner = Make("Owner")->AddComponent<Gauge>();
        auto* watcher = Make("Watcher")->AddComponent<Watcher>();
        watcher->watched = go;
        Calls calls;
        Tween t = Track(tween::Move(go, Vec3(5, 0, 0), 1), calls);
        // Here the tween depends on a component of another object, while the object it moves lives
        // on.
        if (way == Way::DestroyOwner) t.SetTarget(owner);
        Step(10);
        const int updates = calls.update;
        switch (way) {
            case Way::Destroy:
                runtime->Destroy(go);  // pending until the end of the next frame
                break;
            case Way::DestroyImmediate:
                runtime->DestroyImmediate(go);
                break;
            case Way::DestroyParent:
                runtime->Destroy(parent);
                break;
            case Way::DestroyOwner:
                runtime->DestroyImmediate(owner);
                break;
        }
        // Ten frames have been recorded by now, so entry seenBefore - 1 exists and is the last
        // position before the destruction.
        const size_t seenBefore = watcher->seen.size();
        // 80 frames in total, well past the tween's 60: had it survived, it would have completed.
        Step(70);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(calls.update, updates);
        EXPECT_EQ(calls.complete, 0);
        // Losing the target ends a tween silently, with neither OnComplete nor OnKill.
        EXPECT_EQ(calls.kill, 0);
        // In the frame a pending destruction still lets it be read, it did not move.
        for (size_t i = seenBefore; i < watcher->seen.size(); ++i) {
            EXPECT_EQ(watcher->seen[i], watcher->seen[seenBefore - 1]);
        }
        EXPECT_EQ(tween::PlayingCount(), 0);
        runtime->DestroyImmediate(&watcher->gameObject());
        // After DestroyOwner the component is gone, so the pointer must not be used to reach its
        // object.
        if (way != Way::DestroyOwner) runtime->DestroyImmediate(&owner->gameObject());
        if (way == Way::DestroyOwner) runtime->DestroyImmediate(parent);
    }
}

TEST_F(TweenManagerTest, AValueTweenNeverCallsIntoItsDestroyedOwner) {
    // The getter and setter capture the component: after it is gone they must never run (ASan would see it).
    auto* gauge = Make("Gauge")->AddComponent<Gauge>();
    Calls calls;
    Tween t = Track(gauge->Fill(1), calls);
    Step(10);
    // Proves that the setter did run before the destruction, so that the silence afterwards means
    // something.
    EXPECT_GT(gauge->level, 0.0f);
    // Removes only the component; the object that carried it stays.
    runtime->DestroyImmediate(gauge);
    Step(70);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(calls.complete + calls.kill, 0);
}

TEST_F(TweenManagerTest, CallbacksThatKillOtherTweens) {
    GameObject* go = Make("Box");
    Calls early, late;
    Tween lateTween;
    Tween earlyTween = Track(tween::Move(go, Vec3(1, 0, 0), 1), early);
    lateTween = Track(tween::Scale(go, 2.0f, 1), late);
    // This replaces the counter from Track, so it counts by itself. In frame 5 it runs before the
    // later tween's turn, which therefore stops at four updates.
    earlyTween.OnUpdate([&] {
        ++early.update;
        if (early.update == 5) lateTween.Kill();
    });
    Step(5);
    // Killed before its turn in frame 5: it never ran that frame.
    EXPECT_EQ(late.update, 4);
    EXPECT_EQ(late.kill, 1);
    // And the other way round: a later tween kills an earlier one, which has already run this frame.
    Calls first, second;
    Tween firstTween = Track(tween::Move(Make("First"), Vec3(1), 1), first);
    Track(tween::Move(Make("Second"), Vec3(1), 1), second).OnUpdate([&] { firstTween.Kill(); });
    // The killing callback runs in all three frames, yet OnKill is counted once: killing a tween
    // that is already gone does nothing.
    Step(3);
    EXPECT_EQ(first.update, 1);
    EXPECT_EQ(first.kill, 1);
    EXPECT_EQ(second.update, 0);  // its counter was replaced by the killing callback
}

TEST_F(TweenManagerTest, CallbacksThatKillThemselvesOrEverything) {
    Calls self;
    Tween t;
    t = Track(tween::Move(Make("Box"), Vec3(1), 1), self);
    // `t` is captured by reference and already holds the handle, so the tween can end itself from
    // its own callback. The third update must be the last, with one OnKill and no OnComplete.
    t.OnUpdate([&] {
        ++self.update;
        if (self.update == 3) t.Kill();
    });
    Step(10);
    EXPECT_EQ(self.update, 3);
    EXPECT_EQ(self.kill, 1);
    EXPECT_EQ(self.complete, 0);

    Calls all;
    for (int i = 0; i < 50; ++i)
        Track(tween::Move(Make("Box"), Vec3(1), 1), all);
    // Made last, so the other 50 have had their turn when it runs. It also ends itself, which is
    // why nothing is left playing.
    tween::Move(Make("Killer"), Vec3(1), 1).OnUpdate([] { tween::KillAll(); });
    Step(3);
    EXPECT_EQ(all.kill, 50);
    EXPECT_EQ(all.update, 50);  // each ran once, before the killer's turn in the first frame
    EXPECT_EQ(tween::PlayingCount(), 0);
}

TEST_F(TweenManagerTest, TweensStartedByCallbacksBeginNextFrame) {
    GameObject* go = Make("Box");
    Calls second;
    int secondMadeInFrame = -1;
    int secondEndedInFrame = -1;
    tween::Move(go, Vec3(1, 0, 0), 0.5f).OnComplete([&] {
        // Step raises `frame` only after the runtime's step returns, so inside a callback the
        // current frame is one more. The first tween lasts 30 frames and completes in frame 30.
        secondMadeInFrame = frame + 1;  // `frame` counts finished frames
        Track(tween::Move(go, Vec3(1, 1, 0), 0.5f), second).OnComplete([&] {
            secondEndedInFrame = frame + 1;
        });
        // Many at once: storage grows while the manager runs.
        for (int i = 0; i < 300; ++i)
            tween::Move(Make("More"), Vec3(2), 0.25f);
    });
    Step(30);
    EXPECT_EQ(secondMadeInFrame, 30);
    EXPECT_EQ(second.start, 0);  // not in the frame it was made
    Step(1);
    EXPECT_EQ(second.start, 1);
    // Up to frame 71 in all. The second tween first runs in frame 31 but is timed from frame 30,
    // so it ends in frame 60, not 61; the 300 short ones need only 15 frames.
    Step(40);
    EXPECT_EQ(secondEndedInFrame, 60);  // 0.5 s after the clock time of the frame it was made in
    EXPECT_EQ(go->transform().Position(), Vec3(1, 1, 0));
    EXPECT_EQ(tween::PlayingCount(), 0);
}

TEST_F(TweenManagerTest, ACallbackThatDestroysTheTargetEndsTheCallbacks) {
    GameObject* go = Make("Box");
    Calls calls;
    Track(tween::Move(go, Vec3(1), 0.5f), calls).OnComplete([&] {
        ++calls.complete;
        // The destruction is only requested here, while the tween is still inside its callback. No
        // OnKill may follow for a target on its way out.
        runtime->Destroy(go);
    });
    Step(40);
    EXPECT_EQ(calls.complete, 1);
    EXPECT_EQ(calls.kill, 0);
    EXPECT_EQ(runtime->Find("Box"), nullptr);
}

TEST_F(TweenManagerTest, ACallbackMayReplaceItself) {
    int first = 0, second = 0;
    Tween t = tween::Move(Make("Box"), Vec3(1), 1);
    t.OnUpdate([&] {
        ++first;
        // Replaces the callback that is running at this moment, so the manager must keep the old
        // one alive until it returns. The new one first runs in the next frame: once for the old
        // and four times for the new in five frames.
        t.OnUpdate([&] { ++second; });
    });
    Step(5);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 4);
    // A null function clears the callback. The tween itself still runs through frames 6 to 10, but
    // nothing is counted any more.
    t.OnUpdate(nullptr);
    Step(5);
    EXPECT_EQ(second, 4);
}

}  // namespace
