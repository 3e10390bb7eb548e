/*
 * Runs deferred callbacks and coroutines against game time, real time or the frame count. Delay,
 * Repeat, NextFrame and WaitUntil fill in a Task, and Tick decides when it runs. Start runs a
 * routine to its first wait, and Tick resumes it once that wait is met. Calls and routines draw
 * their ids from one counter, so Cancel takes either kind. Cancelling marks an entry, and Tick
 * removes the marked ones after its loops.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Frame lengths add up with rounding error; a deadline within a microsecond counts as reached.
constexpr double kTimeEpsilon = 1e-6;

Scheduler::~Scheduler() {
    Clear();
}

void Scheduler::Clear() {
    tasks_.clear();
    for (RoutineEntry& r : routines_) {
        // Destroying the root is enough: a child routine lives in its parent's frame and goes with
        // it.
        if (r.root) r.root.destroy();
    }
    routines_.clear();
}

double Scheduler::Now(TimeKind kind) const {
    return kind == TimeKind::Game ? clock_.Time() : clock_.RealtimeSinceStartup();
}

TaskId Scheduler::Add(Task t) {
    t.id = nextId_++;
    tasks_.push_back(std::move(t));
    return tasks_.back().id;
}

TaskId Scheduler::Delay(const Object* target, double seconds, std::function<void()> fn, TimeKind kind) {
    Task t{};
    t.target = target ? target->Id() : ObjectId{};
    t.owned = target != nullptr;
    t.kind = kind;
    t.due = Now(kind) + std::max(0.0, seconds);
    t.interval = 0;
    // A delay is never shorter than one frame: a call made during Update runs at the next tick at the
    // soonest.
    t.notBeforeFrame = clock_.FrameCount() + (ticking_ ? 1 : 0);
    t.fn = std::move(fn);
    return Add(std::move(t));
}

TaskId Scheduler::Repeat(const Object* target, double firstDelay, double interval, std::function<void()> fn,
                         TimeKind kind) {
    Task t{};
    t.target = target ? target->Id() : ObjectId{};
    t.owned = target != nullptr;
    t.kind = kind;
    t.due = Now(kind) + std::max(0.0, firstDelay);
    // Tick takes an interval above 0 as the mark of a repeating call, so 0 or less is raised to a
    // tiny positive value.
    t.interval = std::max(interval, 1e-6);
    t.notBeforeFrame = clock_.FrameCount() + (ticking_ ? 1 : 0);
    t.fn = std::move(fn);
    return Add(std::move(t));
}

TaskId Scheduler::NextFrame(const Object* target, std::function<void()> fn) {
    Task t{};
    t.target = target ? target->Id() : ObjectId{};
    t.owned = target != nullptr;
    t.kind = TimeKind::Real;
    t.due = 0;
    t.notBeforeFrame = clock_.FrameCount() + 1;
    t.fn = std::move(fn);
    return Add(std::move(t));
}

TaskId Scheduler::WaitUntil(const Object* target, std::function<bool()> predicate, std::function<void()> fn) {
    Task t{};
    t.target = target ? target->Id() : ObjectId{};
    t.owned = target != nullptr;
    t.kind = TimeKind::Real;
    // With an empty predicate Tick falls back to this due time, which has already passed, so fn
    // runs on the next frame.
    t.due = 0;
    t.notBeforeFrame = clock_.FrameCount() + 1;
    t.fn = std::move(fn);
    t.predicate = std::move(predicate);
    return Add(std::move(t));
}

void Scheduler::Cancel(TaskId id) {
    for (Task& t : tasks_) {
        // Marked and not erased, because a call running inside Tick may cancel others while Tick
        // walks the deque.
        if (t.id == id) t.cancelled = true;
    }
    for (RoutineEntry& r : routines_) {
        if (r.id == id) r.stopped = true;
    }
}

void Scheduler::CancelAll(ObjectId target) {
    for (Task& t : tasks_) {
        if (t.owned && t.target == target) t.cancelled = true;
    }
    for (RoutineEntry& r : routines_) {
        if (r.owned && r.target == target) r.stopped = true;
    }
}

bool Scheduler::TargetGone(ObjectId target, bool owned, bool stopWhenInactive) const {
    if (!owned) return false;
    Object* o = Object::Find(target);
    // A target whose destruction is pending gets no more calls, like its components get no more updates.
    if (o == nullptr || o->IsDestroying()) return true;
    if (stopWhenInactive) {
        if (auto* c = dynamic_cast<Component*>(o)) return !c->gameObject().ActiveInHierarchy();
        if (auto* g = dynamic_cast<GameObject*>(o)) return !g->ActiveInHierarchy();
    }
    return false;
}

void Scheduler::Arm(WaitCondition& w) const {
    // Keeps a second call from pushing the deadline back. StepRoutine resets the wait before a
    // resume, so the next one starts unarmed.
    if (w.armed) return;
    w.armed = true;
    const uint64_t frame = clock_.FrameCount();
    w.resumeFrame = frame + 1;
    switch (w.kind) {
        case WaitCondition::Kind::Frames:
            // A wait of 3 frames armed in frame 10 resumes in frame 13.
            w.resumeFrame = frame + w.frames;
            break;
        case WaitCondition::Kind::Seconds:
            w.deadline = clock_.Time() + w.seconds;
            break;
        case WaitCondition::Kind::SecondsRealtime:
            w.deadline = clock_.RealtimeSinceStartup() + w.seconds;
            break;
        default:
            break;
    }
}

bool Scheduler::Ready(const WaitCondition& w) const {
    if (clock_.FrameCount() < w.resumeFrame) return false;
    switch (w.kind) {
        case WaitCondition::Kind::NextFrame:
        case WaitCondition::Kind::Frames:
            return true;
        case WaitCondition::Kind::Seconds:
            return clock_.Time() >= w.deadline - kTimeEpsilon;
        case WaitCondition::Kind::SecondsRealtime:
            return clock_.RealtimeSinceStartup() >= w.deadline - kTimeEpsilon;
        case WaitCondition::Kind::Until:
            // An empty predicate counts as met, here and for While, so the routine does not get
            // stuck.
            return !w.predicate || w.predicate();
        case WaitCondition::Kind::While:
            return !w.predicate || !w.predicate();
        case WaitCondition::Kind::Child:
            // A parent waits through its child: StepRoutine resumes it when the child is done.
            return false;
    }
    return true;
}

// Follows the child links to the innermost routine, the one whose wait decides when the whole
// chain goes on.
static Routine::Handle Leaf(Routine::Handle h) {
    while (h.promise().child)
        h = h.promise().child;
    return h;
}

RoutineHandle Scheduler::Start(const Object* target, Routine routine, bool stopWhenInactive) {
    if (!routine.Valid()) return {};
    RoutineEntry r{};
    r.id = nextId_++;
    r.target = target ? target->Id() : ObjectId{};
    r.owned = target != nullptr;
    r.stopWhenInactive = stopWhenInactive;
    r.root = routine.Release();
    // Runs up to its first wait right now, as the caller expects.
    r.root.resume();
    if (r.root.done()) {
        // Finished without waiting, so no entry is kept. The handle still converts to true, while
        // IsRunning reports false for it.
        r.root.destroy();
        return RoutineHandle(r.id);
    }
    Arm(Leaf(r.root).promise().wait);
    routines_.push_back(r);
    return RoutineHandle(r.id);
}

void Scheduler::Stop(RoutineHandle handle) {
    Cancel(handle.Id());
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    for (const RoutineEntry& r : routines_) {
        if (r.id == handle.Id()) return !r.stopped;
    }
    return false;
}

// Resumes the innermost routine if its wait is met, then works outward. Say A waits for B and B
// for C: when C ends, B is resumed. If B ends too, the loop goes on to A; if B waits again, the
// loop stops and the new wait is armed.
void Scheduler::StepRoutine(RoutineEntry& r) {
    Routine::Handle leaf = Leaf(r.root);
    if (!Ready(leaf.promise().wait)) return;
    leaf.promise().wait = {};
    leaf.resume();
    // A finished child hands control back to its parent in the same frame.
    while (leaf.done() && leaf != r.root) {
        Routine::Handle parent = leaf.promise().parent;
        // Cleared before the resume, which destroys the child; Leaf would otherwise follow a
        // handle to a dead frame.
        parent.promise().child = {};
        parent.promise().wait = {};
        parent.resume();  // destroys the finished child (it lives in the parent's frame)
        leaf = Leaf(parent);
        if (!leaf.done()) break;
    }
    if (!r.root.done()) Arm(Leaf(r.root).promise().wait);
}

void Scheduler::Tick() {
    ticking_ = true;
    const uint64_t frame = clock_.FrameCount();
    // Plain calls. New calls added while ticking are appended and wait for a later frame.
    const size_t taskCount = tasks_.size();
    for (size_t i = 0; i < taskCount; ++i) {
        Task& t = tasks_[i];
        if (t.cancelled) continue;
        if (TargetGone(t.target, t.owned, false)) {
            t.cancelled = true;
            continue;
        }
        if (frame < t.notBeforeFrame) continue;
        if (t.predicate) {
            if (!t.predicate()) continue;
            if (t.cancelled) continue;  // the predicate cancelled its own call
        } else if (Now(t.kind) < t.due - kTimeEpsilon) {
            continue;
        }
        if (t.interval > 0) {
            // Example with interval 0.5 and due 1.0: at time 1.1 the next due time is 1.5. At time
            // 2.7 it is raised from 1.5 to 2.7, so the missed calls shrink to one in the next
            // frame.
            t.due += t.interval;
            // Never more than one call a frame: skip what a long frame missed.
            const double now = Now(t.kind);
            if (t.due < now) t.due = now;
        } else {
            t.cancelled = true;
        }
        if (t.fn) t.fn();
        // A call may destroy its own target: the next frame's TargetGone check drops the rest.
    }
    // Erased after the loop, because removing entries shifts the others and would upset the index
    // and the reference t.
    std::erase_if(tasks_, [](const Task& t) { return t.cancelled; });

    const size_t routineCount = routines_.size();
    for (size_t i = 0; i < routineCount; ++i) {
        if (routines_[i].stopped) continue;
        if (TargetGone(routines_[i].target, routines_[i].owned, routines_[i].stopWhenInactive)) {
            routines_[i].stopped = true;
            continue;
        }
        RoutineEntry& r = routines_[i];
        StepRoutine(r);
        if (r.root.done()) r.stopped = true;
    }
    for (RoutineEntry& r : routines_) {
        if (r.stopped && r.root) {
            // Destroyed here and not in the loop above, so a routine that stops itself is
            // suspended or done by the time its frame goes.
            r.root.destroy();
            r.root = {};
        }
    }
    std::erase_if(routines_, [](const RoutineEntry& r) { return r.stopped; });
    ticking_ = false;
}

}  // namespace engine
