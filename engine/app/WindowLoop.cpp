/*
 * Runs the game in an SDL window. Open creates the window and renderer, Attach hands the renderer
 * to a runtime, and Run then steps, draws and paces frames until an event, the frame itself or a
 * finished screenshot ends it. Events go through Handle, from BeginFrame in normal running and
 * directly from Run while the window is minimised.
 */
#include "engine/app/WindowLoop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/render/DevOverlay.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace engine {

namespace {

using WallClock = std::chrono::steady_clock;

// A frame that took longer than this (a breakpoint, a stall) counts as this long.
constexpr double MaxFrameSeconds = 0.25;

// Key repeats are left out, so holding F11 or F1 toggles only once.
bool IsKey(const SDL_Event& e, SDL_Keycode key) {
    return e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym == key;
}

}  // namespace

std::unique_ptr<WindowLoop> WindowLoop::Open(Settings settings, std::string& error, int& exitCode) {
    Window::Failure failure = Window::Failure::None;
    std::unique_ptr<Window> window = Window::Open(Window::Settings{}, error, &failure);
    if (!window) {
        exitCode = failure == Window::Failure::NoDisplay ? 2 : 1;
        return nullptr;
    }
    std::shared_ptr<Window> shared(std::move(window));
    std::unique_ptr<GlRenderer> gl = GlRenderer::Create(shared, error);
    if (!gl) {
        error = "the renderer cannot start: " + error;
        exitCode = 1;
        return nullptr;
    }
    // The constructor is private, which puts it out of reach of make_unique.
    std::unique_ptr<WindowLoop> loop(new WindowLoop());
    loop->window_ = std::move(shared);
    loop->pendingRenderer_ = std::move(gl);
    loop->settings_ = std::move(settings);
    // Run asks for the screenshot when frames + 1 equals this count, and that sum starts at 1, so
    // a count of 0 would never match.
    loop->settings_.screenshotFrames = std::max<uint64_t>(1, loop->settings_.screenshotFrames);
    // Comes after the last failing return, so each Init is paired with the Shutdown in the
    // destructor.
    SdlInput::Init();
    return loop;
}

WindowLoop::~WindowLoop() {
    // The overlay was built on the window and is dropped first, while the window and SDL input are
    // still up.
    overlay_.reset();
    SdlInput::Shutdown();
}

RenderSystem& WindowLoop::Attach(Runtime& runtime) {
    if (!render_) {
        // Logged before the renderer is moved into the render system, since pendingRenderer_ is
        // null afterwards. A second call skips all this and returns the same system.
        Log::Info("window: " + window_->VideoDriver() + ", " + pendingRenderer_->Description());
        render_ = runtime.AddSystem<RenderSystem>(runtime, std::move(pendingRenderer_));
        overlay_ = std::make_unique<DevOverlay>(*window_, runtime);
    }
    return *render_;
}

// The order sets who gets an event: quit, the F11 and F1 shortcuts, the overlay, then the game.
// What the overlay consumes never reaches SdlInput, while F1 goes on down the chain when the
// overlay is not available.
bool WindowLoop::Handle(const void* event) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(event);
    if (e.type == SDL_QUIT) return false;
    if (IsKey(e, SDLK_F11)) {
        window_->ToggleFullscreen();
        return true;
    }
    if (IsKey(e, SDLK_F1) && overlay_ && DevOverlay::Available()) {
        overlay_->Toggle();
        return true;
    }
    if (overlay_ && overlay_->HandleEvent(e)) return true;
    SdlInput::Handle(e);
    return true;
}

bool WindowLoop::BeginFrame() {
    Input::BeginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The queue is still drained after a quit event; the frame learns of it from the return
        // value.
        if (!Handle(&e)) quit_ = true;
    }
    return !quit_;
}

void WindowLoop::Run(const Frame& frame) {
    // Attach sets render_ and overlay_ together, so this one check covers both for the rest of the
    // loop.
    if (!render_) {
        Log::Error("window loop run without a runtime attached");
        exitCode_ = 1;
        return;
    }
    const bool screenshot = !settings_.screenshotPath.empty();
    // Shared with the render system's callback, which could in principle outlive this call.
    auto shot = std::make_shared<int>(-1);  // -1 pending, 0 failed, 1 written
    uint64_t frames = 0;
    auto last = WallClock::now();
    while (!quit_) {
        const auto frameStart = WallClock::now();
        if (window_->Minimized()) {
            // Nothing is stepped or drawn; the clock restarts on return so no time piles up.
            SDL_Event e;
            // Waits up to 100 ms for an event, which keeps a minimised window from spinning the
            // CPU.
            if (SDL_WaitEventTimeout(&e, 100) && !Handle(&e)) break;
            last = WallClock::now();
            continue;
        }
        // Time is measured from frame start to frame start, so it includes the sleep below. A
        // two-second stall reaches the game as 0.25 s.
        const double seconds =
            std::clamp(std::chrono::duration<double>(frameStart - last).count(), 0.0, MaxFrameSeconds);
        last = frameStart;

        // frames counts finished frames, so with a count of 3 the request is made when it is 2,
        // just before the third frame is stepped.
        if (screenshot && frames + 1 == settings_.screenshotFrames)
            render_->RequestScreenshot(settings_.screenshotPath, [shot](bool ok) { *shot = ok ? 1 : 0; });
        const auto stepStart = WallClock::now();
        if (!frame(seconds)) break;
        const double stepMs = std::chrono::duration<double, std::milli>(WallClock::now() - stepStart).count();
        ++frames;
        overlay_->RecordFrame(seconds * 1000.0, stepMs, render_->Stats());
        overlay_->Draw();
        window_->Swap();
        if (screenshot && *shot >= 0) {
            if (*shot == 0) exitCode_ = 1;
            break;
        }
        // Allows two frames of grace for the callback: with a count of 3 the run gives up after
        // frame 5.
        if (screenshot && frames >= settings_.screenshotFrames + 2) {
            Log::Error("screenshot " + settings_.screenshotPath + " was not drawn");
            exitCode_ = 1;
            break;
        }
        const int fps =
            QualitySettings::TargetFrameRate() > 0 ? QualitySettings::TargetFrameRate() : DefaultFrameRate;
        // The clamp keeps the period between 1 ms and 200 ms, so even the slowest rate stays under
        // MaxFrameSeconds.
        const auto period = std::chrono::duration<double>(1.0 / std::clamp(fps, 5, 1000));
        // The deadline counts from the frame's start, so the work is part of the period: at 60 a
        // second, 6 ms of work leaves about 10.7 ms of sleep. After an overrun the deadline has
        // passed and there is no wait.
        std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<WallClock::duration>(period));
    }
}

}  // namespace engine
