#pragma once
// The developer overlay (development builds, F1): the object tree with active flags and each component's
// reflected fields (editable), frame timings and draw counts, and a console line running script-console
// commands. Drawn with Dear ImGui over the finished frame, before it is shown.
//
// Implements: ImGui on SDL2 and OpenGL ES 3 ("#version 300 es"), input taken from the game only while the
// overlay is visible and ImGui wants it, no ini file written. Built as no-ops without GH_DEV_OVERLAY.

#include <functional>
#include <iosfwd>
#include <memory>

#include "engine/automation/AutomationFwd.h"
#include "engine/render/Renderer.h"

union SDL_Event;

namespace engine {

class Runtime;
class Window;

class DevOverlay {
  public:
    /// Makes the console that runs one line typed into the overlay, writing to `out`.
    using ConsoleFactory = std::function<std::unique_ptr<Console>(ConsoleInput input, std::ostream& out)>;

    /// True when this build has the overlay.
    static bool Available();
    /// True while the current run's overlay is shown (never in a build without it). Developer keys of the
    /// game ask this. A headless run has no overlay to draw; the console's `overlay on` sets the same flag.
    static bool Shown();
    /// Shows or hides the current run's overlay (headless: the flag alone); false without a runtime or in a
    /// build without the overlay.
    static bool SetShown(bool shown);

    /// An overlay on `window` (its GL context current) showing `runtime`; both outlive the overlay. Hidden.
    DevOverlay(Window& window, Runtime& runtime);
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    /// Lets ImGui see an event; true when the overlay is visible and takes it from the game.
    bool HandleEvent(const SDL_Event& event);
    /// The same flag as Shown(), of this overlay's run.
    void SetVisible(bool visible);
    bool Visible() const;
    void Toggle() { SetVisible(!Visible()); }
    /// How overlay command lines become consoles (default: the built-in commands plus the renderer's).
    void SetConsoleFactory(ConsoleFactory factory);
    /// Notes one frame: its length, the time the frame's step took (both ms) and what it drew.
    void RecordFrame(double frameMs, double stepMs, const RenderStats& stats);
    /// Draws the overlay into the current frame when visible, and runs a pending console command.
    void Draw();

  private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace engine
