#include "engine/render/Window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>

namespace engine {

const char* const Window::NoDisplayMessage =
    "no display to open the window on: run with --headless, or set SDL_VIDEODRIVER=offscreen to render "
    "without a display";

namespace {

bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && v[0] != '\0';
}

// Drivers SDL may fall back to without any display behind them.
bool DisplayLess(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                      std::strcmp(driver, "evdev") == 0);
}

// g++ tells an AddressSanitizer build by __SANITIZE_ADDRESS__, clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define GH_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GH_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(GH_ADDRESS_SANITIZER)
// Mesa's GL driver keeps one-time allocations for the life of the process, but is unloaded when the last
// context goes, which leaves them unreachable and the leak checker of sanitizer builds complaining about code
// that is not ours. Pinning the driver's modules keeps those allocations reachable.
int PinModule(dl_phdr_info* info, size_t, void*) {
    const char* name = info->dlpi_name;
    if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium") ||
                 std::strstr(name, "libLLVM") || std::strstr(name, "libEGL_mesa")))
        dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}
void PinDriver() {
    dl_iterate_phdr(PinModule, nullptr);
}
#else
void PinDriver() {}
#endif

}  // namespace

std::unique_ptr<Window> Window::Open(const Settings& settings, std::string& error, Failure* failure) {
    auto fail = [&](Failure f, std::string why) {
        error = std::move(why);
        if (failure) *failure = f;
        return nullptr;
    };
    if (failure) *failure = Failure::None;
    const bool driverAsked = Set("SDL_VIDEODRIVER");
    // Without a display SDL would probe Wayland and X11 (printing its own complaints) and then settle on the
    // offscreen driver; decide before it tries.
    if (!driverAsked && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY"))
        return fail(Failure::NoDisplay, NoDisplayMessage);
    // Stop signals belong to the app (it stops gracefully on them); SDL would otherwise turn them into quit
    // events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(Failure::NoDisplay, NoDisplayMessage);
    if (!driverAsked && DisplayLess(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(Failure::NoDisplay, NoDisplayMessage);
    }
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, settings.width > 0 ? settings.width : 540,
                                          settings.height > 0 ? settings.height : 960, flags);
    if (!window) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(Failure::NoContext, "cannot open the window: " + why);
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(Failure::NoContext, "cannot make an OpenGL ES 3.0 context: " + why);
    }
    SDL_GL_MakeCurrent(window, context);
    PinDriver();
    // The loop paces frames itself; waiting on vertical sync as well would halve the rate when it misses.
    SDL_GL_SetSwapInterval(0);
    std::unique_ptr<Window> w(new Window());
    w->window_ = window;
    w->context_ = context;
    return w;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool Window::MakeCurrent() {
    return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_)) == 0;
}

void Window::Swap() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

void Window::SetFullscreen(bool fullscreen) {
    SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_),
                            fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::Fullscreen() const {
    return (SDL_GetWindowFlags(static_cast<SDL_Window*>(window_)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool Window::Minimized() const {
    return (SDL_GetWindowFlags(static_cast<SDL_Window*>(window_)) & SDL_WINDOW_MINIMIZED) != 0;
}

std::string Window::VideoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

}  // namespace engine
