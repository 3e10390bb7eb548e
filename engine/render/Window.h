#pragma once
// The game's window with its OpenGL ES 3.0 context (SDL2, EGL). Portrait 540 x 960 by default and resizable.
// With SDL_VIDEODRIVER=offscreen it opens without a display (Mesa's surfaceless EGL), which is how
// screenshots are taken on machines without one. No SDL header is needed to use it.

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Window {
  public:
    struct Settings {
        std::string title = "Gear Hollow";
        /// Size in window units (pixels unless the display scales).
        int width = 540;
        int height = 960;
        bool resizable = true;
        /// Opened hidden (tests).
        bool hidden = false;
    };
    /// Why Open failed.
    enum class Failure { None, NoDisplay, NoContext };

    /// The line printed when there is no display to open a window on.
    static const char* const NoDisplayMessage;

    /// Opens a window and makes its GL context current. nullptr with a one-line `error` and `failure` set
    /// when there is no display (no DISPLAY or WAYLAND_DISPLAY and no SDL_VIDEODRIVER, SDL cannot start its
    /// video, or it fell back to a display-less driver nobody asked for) or no OpenGL ES 3.0 context can be
    /// made.
    static std::unique_ptr<Window> Open(const Settings& settings, std::string& error,
                                        Failure* failure = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Size of the drawable in pixels (what the renderer draws to).
    Vec2 DrawableSize() const;
    /// Size in window units (what pointer events use).
    Vec2 Size() const;
    /// Makes the GL context current on this thread.
    bool MakeCurrent();
    /// Shows the frame drawn.
    void Swap();
    void SetFullscreen(bool fullscreen);
    bool Fullscreen() const;
    void ToggleFullscreen() { SetFullscreen(!Fullscreen()); }
    /// True while minimised (the loop then neither steps nor draws).
    bool Minimized() const;
    /// SDL's video driver in use ("x11", "wayland", "offscreen").
    std::string VideoDriver() const;

    /// The SDL_Window* and SDL_GLContext, for the window loop and the developer overlay.
    void* NativeWindow() const { return window_; }
    void* NativeContext() const { return context_; }

  private:
    Window() = default;
    void* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine
