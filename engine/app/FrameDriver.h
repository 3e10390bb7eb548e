#pragma once
// The outer loop of a run: decides how long each frame lasts, serves the platform between frames and calls
// the frame until it asks to stop. The headless driver is one; the window loop is another.

#include <functional>

#include "engine/input/Input.h"

namespace engine {

class FrameDriver {
  public:
    /// One frame that lasted `unscaledSeconds` of real time; returns false to end the loop.
    using Frame = std::function<bool(double unscaledSeconds)>;

    virtual ~FrameDriver() = default;
    /// Calls `frame` until it returns false.
    virtual void Run(const Frame& frame) = 0;
    /// Called by the frame before anything reads input: starts the input frame and, with a window, feeds it
    /// the window's events, which the runtime's input phase then acts on (Runtime.h). False ends the run
    /// (the window was closed).
    virtual bool BeginFrame() {
        Input::BeginFrame();
        return true;
    }
    /// The run's exit code as far as the driver is concerned (a screenshot that failed), 0 otherwise.
    virtual int ExitCode() const { return 0; }
};

}  // namespace engine
