#pragma once
// Routines: functions that wait across frames (C++20 coroutines). A routine runs at once up to its first
// wait when started, and is resumed by the scheduler once a frame after Update while its wait is over.
//
//   Routine DelayStart() {
//       Log::Info("DelayStartGame Start");
//       co_await WaitUntil([this] { return ready; });
//       co_await NextFrame();
//       Log::Info("DelayStartGame Finish");
//   }
//   StartRoutine(DelayStart());
//
// A routine belongs to the component that started it and is stopped (its frame destroyed) when that
// component's object is deactivated or destroyed. Capture `this` of the owning component only; never write a
// routine as a capturing lambda (the lambda's captures would die before the routine does).
//
// Trap (g++ 12): a lambda with non-trivial captures (a shared_ptr, a std::string) written inside a co_await
// expression is destroyed twice. Name it first and pass the name:
//     auto done = [op] { return op->isDone; };
//     co_await WaitUntil(done);

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Routine;

/// What a suspended routine waits for.
struct WaitCondition {
    enum class Kind { NextFrame, Frames, Seconds, SecondsRealtime, Until, While, Child };
    Kind kind = Kind::NextFrame;
    double seconds = 0;        // Seconds / SecondsRealtime: length of the wait
    double deadline = 0;       // filled in when the routine suspends
    uint64_t frames = 1;       // Frames
    uint64_t resumeFrame = 0;  // first frame that may resume
    bool armed = false;        // deadline and resume frame filled in by the scheduler
    std::function<bool()> predicate;
};

class Routine {
  public:
    struct promise_type {
        WaitCondition wait;
        std::coroutine_handle<promise_type> child;   // nested routine being awaited
        std::coroutine_handle<promise_type> parent;  // routine awaiting this one
        bool failed = false;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it at once up to its first wait; the caller resumes when it has finished.
    bool await_ready() const noexcept { return Done(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// Awaitable that stores its condition in the suspending routine.
struct WaitAwaitable {
    WaitCondition condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

/// Resumes on the next frame.
WaitAwaitable NextFrame();
/// Resumes after `n` frames (n >= 1).
WaitAwaitable WaitFrames(uint64_t n);
/// Resumes on the first frame at which `seconds` of game time (scaled) have passed.
WaitAwaitable WaitForSeconds(double seconds);
/// Resumes on the first frame at which `seconds` of real time have passed.
WaitAwaitable WaitForSecondsRealtime(double seconds);
/// Checks `predicate` once a frame (starting with the next) and resumes when it holds.
WaitAwaitable WaitUntil(std::function<bool()> predicate);
/// Checks `predicate` once a frame and resumes when it no longer holds.
WaitAwaitable WaitWhile(std::function<bool()> predicate);

}  // namespace engine
