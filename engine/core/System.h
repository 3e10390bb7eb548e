#pragma once
// An engine service that takes part in the frame (tweens, physics, rendering, the preference store).

namespace engine {

class System {
  public:
    virtual ~System() = default;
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
