#pragma once
// The loop with a window: each frame starts by taking the window's events (F11 toggles fullscreen, F1 the
// developer overlay, the rest goes to Input after Input::BeginFrame, for the step's input phase), runs the
// frame with the real time that passed, draws the overlay, shows the frame and sleeps to hold the target
// frame rate (QualitySettings, 60 when unset). While the window is minimised it neither steps nor draws and
// waits on events. Closing the window ends the loop.
//
// With a screenshot asked for, it renders that many frames, writes the PNG of the last one and ends.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/app/FrameDriver.h"
#include "engine/render/RenderFwd.h"

namespace engine {

class Runtime;

class WindowLoop final : public FrameDriver {
  public:
    /// Frame rate held when the game has asked for none.
    static constexpr int DefaultFrameRate = 60;

    struct Settings {
        /// Write a PNG here after `screenshotFrames` frames and end the loop ("" for none).
        std::string screenshotPath;
        uint64_t screenshotFrames = 3;
    };

    /// Opens the window and its renderer. nullptr when it cannot, with a one-line `error` and the run's
    /// `exitCode`: 2 without a display, 1 when the window or its renderer cannot be made.
    static std::unique_ptr<WindowLoop> Open(Settings settings, std::string& error, int& exitCode);
    ~WindowLoop() override;

    /// Adds the RenderSystem drawing into the window to `runtime` (which must outlive the loop); once, before
    /// Run.
    RenderSystem& Attach(Runtime& runtime);

    bool BeginFrame() override;
    void Run(const Frame& frame) override;
    /// 0, or 1 when the screenshot asked for could not be written.
    int ExitCode() const override { return exitCode_; }

    /// The developer overlay (does nothing in builds without it); exists once attached.
    DevOverlay* Overlay() { return overlay_.get(); }
    Window& GetWindow() { return *window_; }

  private:
    WindowLoop() = default;
    // Handles one event; false when it asks the loop to end.
    bool Handle(const void* event);

    RenderSystem* render_ = nullptr;
    std::shared_ptr<Window> window_;
    std::unique_ptr<GlRenderer> pendingRenderer_;
    std::unique_ptr<DevOverlay> overlay_;
    Settings settings_;
    bool quit_ = false;
    int exitCode_ = 0;
};

}  // namespace engine
