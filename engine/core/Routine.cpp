/*
 * Links nested routines and records what a suspended one waits for. The factory functions only
 * fill in a WaitCondition; co_await then moves it into the routine's promise, with its deadline
 * still unset.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
    failed = true;
    try {
        // Rethrows the exception in flight to learn its type. It ends here, so the routine goes on
        // to its final suspend and counts as done.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Error("routine failed with an unknown exception");
    }
}

bool Routine::await_suspend(Handle parent) {
    handle_.promise().parent = parent;
    parent.promise().child = handle_;
    // Runs the child up to its first wait. If it finishes or throws before one, its link is
    // dropped and the parent continues at once.
    handle_.resume();
    if (handle_.done()) {
        parent.promise().child = {};
        return false;  // finished without waiting: the caller goes straight on
    }
    WaitCondition w;
    w.kind = WaitCondition::Kind::Child;
    parent.promise().wait = std::move(w);
    return true;
}

void WaitAwaitable::await_suspend(Routine::Handle h) {
    h.promise().wait = std::move(condition);
}

WaitAwaitable NextFrame() {
    return WaitAwaitable{WaitCondition{}};
}

WaitAwaitable WaitFrames(uint64_t n) {
    WaitCondition w;
    w.kind = WaitCondition::Kind::Frames;
    // A count of 0 is raised to 1, so WaitFrames(0) equals WaitFrames(1).
    w.frames = n == 0 ? 1 : n;
    return WaitAwaitable{std::move(w)};
}

WaitAwaitable WaitForSeconds(double seconds) {
    WaitCondition w;
    w.kind = WaitCondition::Kind::Seconds;
    w.seconds = seconds;
    return WaitAwaitable{std::move(w)};
}

WaitAwaitable WaitForSecondsRealtime(double seconds) {
    WaitCondition w;
    w.kind = WaitCondition::Kind::SecondsRealtime;
    w.seconds = seconds;
    return WaitAwaitable{std::move(w)};
}

WaitAwaitable WaitUntil(std::function<bool()> predicate) {
    WaitCondition w;
    w.kind = WaitCondition::Kind::Until;
    w.predicate = std::move(predicate);
    return WaitAwaitable{std::move(w)};
}

WaitAwaitable WaitWhile(std::function<bool()> predicate) {
    WaitCondition w;
    w.kind = WaitCondition::Kind::While;
    w.predicate = std::move(predicate);
    return WaitAwaitable{std::move(w)};
}

}  // namespace engine
