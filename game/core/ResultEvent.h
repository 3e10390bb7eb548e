#pragma once
// A multicast callback with a result: every listener is called in the order it was added and the last one's
// result is the raise's result. Raising with no listener gives the result type's empty value.

#include <functional>
#include <utility>

#include "engine/core/Event.h"

namespace game {

template <typename R, typename... Args>
class ResultEvent {
  public:
    using Handler = std::function<R(Args...)>;

    /// Adds a listener held by the returned connection.
    [[nodiscard]] engine::Connection Connect(Handler fn) {
        return event_.Connect([this, fn = std::move(fn)](Args... args) { last_ = fn(args...); });
    }
    /// Adds a listener that lives as long as `owner` and never after.
    void Connect(const engine::Object* owner, Handler fn) {
        event_.Connect(owner, [this, fn = std::move(fn)](Args... args) { last_ = fn(args...); });
    }
    /// Calls every listener; the last listener's result, or R{} when there is none.
    R Raise(Args... args) {
        last_ = R{};
        event_.Raise(args...);
        return std::exchange(last_, R{});
    }
    R operator()(Args... args) { return Raise(args...); }
    bool Empty() const { return event_.Empty(); }
    void Clear() { event_.Clear(); }

  private:
    engine::Event<Args...> event_;
    R last_{};
};

}  // namespace game
