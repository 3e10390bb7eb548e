#pragma once
// What a static facade remembers for one run (caches, throttle tables, registries of enabled components,
// switches read once from the store): a T held by the runtime as a system, made on first use and destroyed
// with the runtime, so a new runtime starts with none of the last one's state.
//
//     struct Clicks { std::map<std::string, double> lastTime; };
//     if (Clicks* clicks = RunState<Clicks>::Current()) ...
//
// With no runtime current, Current() is null and the facade decides what that means: usually that nothing is
// remembered; a facade that tools use without any runtime keeps one state for the process beside the runs'.
// A runtime made while another is current gets states of its own; the outer runtime's are untouched.
//
// Give T a name no other RunState type has anywhere in the program, even inside an anonymous namespace: the
// runtime finds its systems by dynamic_cast, and clang's run-time type check takes two same-named
// anonymous-namespace types of different files for one (the second file then reads the first one's state).

#include "engine/core/Runtime.h"
#include "engine/core/System.h"

namespace engine {

template <typename T>
class RunState final : public System {
  public:
    /// After every other system: it does no frame work, and adding it never reorders the others.
    int Order() const override { return 1 << 20; }

    /// `runtime`'s T, made on first use (the runtime owns it).
    static T& Of(Runtime& runtime) {
        if (auto* state = runtime.GetSystem<RunState>()) return state->value;
        return runtime.AddSystem<RunState>()->value;
    }
    /// The current runtime's T, made on first use; null when no runtime is current.
    static T* Current() {
        Runtime* runtime = Runtime::Current();
        return runtime ? &Of(*runtime) : nullptr;
    }

    T value{};
};

}  // namespace engine
