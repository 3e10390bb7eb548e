#pragma once
// The loop without a window: every frame is 1/60 s of real time, run as fast as the CPU allows or paced to
// the wall clock.

#include "engine/app/FrameDriver.h"

namespace engine {

class HeadlessDriver final : public FrameDriver {
  public:
    /// Real time each frame advances by, in seconds.
    static constexpr double FrameSeconds = 1.0 / 60.0;

    /// `paced`: sleep so that frames follow the wall clock at 60 a second; else never sleep.
    explicit HeadlessDriver(bool paced) : paced_(paced) {}
    void Run(const Frame& frame) override;

  private:
    bool paced_;
};

}  // namespace engine
