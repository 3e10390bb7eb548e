#pragma once
// An engine service that takes part in the frame (input routing, tweens, physics, rendering, the preference
// store). Runtime.h lists where each hook falls in the frame.

namespace engine {

class System {
  public:
    virtual ~System() = default;
    /// At the start of the frame, after Start and before the fixed steps: acts on the input the loop fed for
    /// this frame (the screen interface routes the pointer), so that everything after it sees the same input.
    virtual void ProcessInput() {}
    /// After every component's FixedUpdate, once per fixed step of `dt` game seconds (physics, triggers).
    virtual void FixedStep(float /*dt*/) {}
    /// After Update and the scheduler, before LateUpdate (tweens, animators).
    virtual void Animate(float /*dt*/, float /*unscaledDt*/) {}
    /// After LateUpdate (drawing).
    virtual void Render() {}
    /// After end-of-frame destruction (the preference store's commit).
    virtual void EndFrame() {}
    /// Lower runs first within a phase.
    virtual int Order() const { return 0; }
};

}  // namespace engine
