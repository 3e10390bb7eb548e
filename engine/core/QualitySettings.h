#pragma once
// The rendering quality level and the frame-rate target the game asks for. The game sets them at start-up
// from the device class; the renderer reads the level and the window loop paces frames to the target. Kept in
// core, below both readers: the renderer sits under the app layer and may not include it. Both belong to the
// current run (a new runtime starts with the defaults); with no runtime current they read as the defaults and
// setting them does nothing.

namespace engine {

class QualitySettings {
  public:
    /// Frame-rate target when the game has set none: the display's rate (the loop's own choice).
    static constexpr int DefaultFrameRate = -1;

    /// The quality level, 0 (lowest) upwards; 1 until set.
    static int QualityLevel();
    /// Sets the quality level (negative values count as 0).
    static void SetQualityLevel(int level);
    /// Frames per second the loop should aim for, or DefaultFrameRate.
    static int TargetFrameRate();
    /// Sets the frame-rate target; 0 or less restores DefaultFrameRate.
    static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace engine
