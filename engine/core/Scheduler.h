#pragma once
// Delayed, repeating, next-frame and wait-until calls, and running routines. Every entry is bound to a
// target object and is cancelled when that object is destroyed; it never runs after. Entries run once a
// frame after Update, in the order they became due.

#include <cstdint>
#include <deque>
#include <functional>

#include "engine/core/ObjectId.h"
#include "engine/core/Routine.h"

namespace engine {

class Clock;
class Object;

/// Time base of a delayed call.
enum class TimeKind { Game, Real };

/// Identifies a scheduled call or routine; 0 is none.
using TaskId = uint64_t;

class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(TaskId id) : id_(id) {}
    TaskId Id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

  private:
    TaskId id_ = 0;
};

class Scheduler {
  public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Calls `fn` once after `seconds` (game or real time). `target` must be a live object (or null for
    /// calls owned by the runtime itself).
    TaskId Delay(const Object* target, double seconds, std::function<void()> fn,
                 TimeKind kind = TimeKind::Game);
    /// Calls `fn` every `interval` seconds, first after `firstDelay`.
    TaskId Repeat(const Object* target, double firstDelay, double interval, std::function<void()> fn,
                  TimeKind kind = TimeKind::Game);
    /// Calls `fn` once on the next frame.
    TaskId NextFrame(const Object* target, std::function<void()> fn);
    /// Checks `predicate` once a frame from the next frame on; calls `fn` once when it holds.
    TaskId WaitUntil(const Object* target, std::function<bool()> predicate, std::function<void()> fn);
    /// Cancels one call; unknown ids are ignored.
    void Cancel(TaskId id);
    /// Cancels every call and routine bound to `target`.
    void CancelAll(ObjectId target);

    /// Runs a routine bound to `target`; when `stopWhenInactive`, it also stops when the target's object is
    /// deactivated. The routine runs at once up to its first wait.
    RoutineHandle Start(const Object* target, Routine routine, bool stopWhenInactive = true);
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;

    /// Runs what is due this frame (called by the runtime after Update).
    void Tick();
    /// Number of pending calls and running routines.
    size_t PendingCount() const { return tasks_.size() + routines_.size(); }
    /// Drops everything (at shutdown).
    void Clear();

    /// Fills in the deadline of a wait condition from this scheduler's clock.
    void Arm(WaitCondition& w) const;

  private:
    struct Task {
        TaskId id;
        ObjectId target;
        bool owned;
        TimeKind kind;
        double due;
        double interval;  // > 0 for repeating calls
        uint64_t notBeforeFrame;
        std::function<void()> fn;
        std::function<bool()> predicate;
        bool cancelled = false;
    };
    struct RoutineEntry {
        TaskId id;
        ObjectId target;
        bool owned;
        bool stopWhenInactive;
        Routine::Handle root;
        bool stopped = false;
    };

    TaskId Add(Task t);
    bool TargetGone(ObjectId target, bool owned, bool stopWhenInactive) const;
    bool Ready(const WaitCondition& w) const;
    double Now(TimeKind kind) const;
    void StepRoutine(RoutineEntry& r);

    const Clock& clock_;
    // Deques: entries stay in place while a running call adds more.
    std::deque<Task> tasks_;
    std::deque<RoutineEntry> routines_;
    TaskId nextId_ = 1;
    bool ticking_ = false;
};

}  // namespace engine
