#pragma once
// The outer loop of a run: decides how long each frame lasts, serves the platform between frames and calls
// the frame until it asks to stop. The headless driver is one; the window loop is another.

#include <functional>

namespace engine {

class FrameDriver {
  public:
    /// One frame that lasted `unscaledSeconds` of real time; returns false to end the loop.
    using Frame = std::function<bool(double unscaledSeconds)>;

    virtual ~FrameDriver() = default;
    /// Calls `frame` until it returns false.
    virtual void Run(const Frame& frame) = 0;
};

}  // namespace engine
