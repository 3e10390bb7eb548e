/*
 * Translates SDL events into Input calls and looks after the one open game controller. Handle
 * converts coordinates, key names and axis values to Input's conventions, and returns false for
 * events it leaves alone. OpenPad and ClosePad change g_pad and g_padId together and tell Input
 * about the connection. Init opens a pad already present, device events swap it later, and
 * Shutdown closes it before stopping the subsystem. Keys and pointer work without Init.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

SDL_GameController* g_pad = nullptr;
// SDL's instance id, which stays with a device while device indices can shift; -1 while g_pad is
// null.
SDL_JoystickID g_padId = -1;
bool g_initialised = false;

// Mouse and touch come in window coordinates; the interface works in drawable pixels, which differ on
// high-density displays.
Vec2 PixelScale(uint32_t windowId) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (w == nullptr) return {1, 1};
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    if (ww <= 0 || wh <= 0 || dw <= 0 || dh <= 0) return {1, 1};
    // A window 800 wide with 1600 drawable pixels scales x by 2, so a click at 100 lands at 200.
    return {static_cast<float>(dw) / static_cast<float>(ww), static_cast<float>(dh) / static_cast<float>(wh)};
}

Vec2 TouchPixels(const SDL_TouchFingerEvent& f) {
    SDL_Window* w = SDL_GetWindowFromID(f.windowID);
    if (w == nullptr) w = SDL_GetMouseFocus();
    int dw = 0, dh = 0;
    if (w != nullptr) SDL_GL_GetDrawableSize(w, &dw, &dh);
    if (w != nullptr && (dw <= 0 || dh <= 0)) SDL_GetWindowSize(w, &dw, &dh);
    // SDL gives finger positions as fractions of the window, so the full pixel size is the factor:
    // 0.5 of 1600 is 800.
    return {f.x * static_cast<float>(dw), f.y * static_cast<float>(dh)};
}

int FingerPointerId(SDL_FingerID finger) {
    // The mouse is pointer 0; fingers count from 1.
    return static_cast<int>(finger & 0x3fffffff) + 1;
}

void OpenPad(int deviceIndex) {
    if (g_pad != nullptr || !SDL_IsGameController(deviceIndex)) return;
    g_pad = SDL_GameControllerOpen(deviceIndex);
    if (g_pad == nullptr) {
        Log::Warning(std::string("gamepad: cannot open controller: ") + SDL_GetError());
        return;
    }
    g_padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(g_pad));
    Input::SetGamepadConnected(true);
    const char* name = SDL_GameControllerName(g_pad);
    Log::Info(std::string("gamepad: ") + (name ? name : "controller") + " connected");
}

void ClosePad() {
    if (g_pad == nullptr) return;
    SDL_GameControllerClose(g_pad);
    g_pad = nullptr;
    g_padId = -1;
    // Centres the stick and releases held buttons in Input, since the closed pad will report no
    // more changes.
    Input::SetGamepadConnected(false);
}

void OpenFirstPad() {
    // A pad that fails to open leaves g_pad null, so the loop goes on to the next.
    for (int i = 0; i < SDL_NumJoysticks() && g_pad == nullptr; ++i)
        OpenPad(i);
}

bool PadEvent(SDL_JoystickID which) {
    return g_pad != nullptr && which == g_padId;
}

}  // namespace

bool SdlInput::Init() {
    // SDL counts subsystem starts, so a second one would need a second quit.
    if (g_initialised) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("gamepad: no controller support: ") + SDL_GetError());
        return false;
    }
    g_initialised = true;
    OpenFirstPad();
    return true;
}

void SdlInput::Shutdown() {
    ClosePad();
    if (!g_initialised) return;
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    g_initialised = false;
}

bool SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // After a focus loss has released the keys, a repeat would otherwise read as a fresh
            // press.
            if (e.key.repeat != 0) return true;
            const char* name = SDL_GetKeyName(e.key.keysym.sym);
            // Keys without a name in the current layout fall back to the name of their physical
            // position.
            if (name == nullptr || *name == '\0') name = SDL_GetScancodeName(e.key.keysym.scancode);
            if (name == nullptr || *name == '\0') return false;
            Input::FeedKey(name, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // The finger event already feeds a touch; its synthetic mouse copy would arrive as
            // pointer 0 as well.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            const Vec2 scale = PixelScale(e.button.windowID);
            const Vec2 pos(static_cast<float>(e.button.x) * scale.x,
                           static_cast<float>(e.button.y) * scale.y);
            Input::FeedPointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up, pos, 0);
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            const Vec2 scale = PixelScale(e.motion.windowID);
            const Vec2 pos(static_cast<float>(e.motion.x) * scale.x,
                           static_cast<float>(e.motion.y) * scale.y);
            Input::FeedPointer(PointerPhase::Move, pos, 0);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                       : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                                : PointerPhase::Move;
            Input::FeedPointer(phase, TouchPixels(e.tfinger), FingerPointerId(e.tfinger.fingerId));
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (!PadEvent(e.caxis.which)) return false;
            // SDL's range is -32768 to 32767, so full negative tilt divides to just below -1 and
            // is cut back.
            const float v = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                Input::FeedGamepadAxis(GamepadAxis::LeftX, v);
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                Input::FeedGamepadAxis(GamepadAxis::LeftY, -v);
            } else {
                return false;
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (!PadEvent(e.cbutton.which)) return false;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
                Input::FeedGamepadButton(GamepadButton::A, down);
            } else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
                Input::FeedGamepadButton(GamepadButton::B, down);
            } else {
                return false;
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device this field is a device index; for a removed one it is an
            // instance id, hence PadEvent below.
            if (g_initialised) OpenPad(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (PadEvent(e.cdevice.which)) {
                ClosePad();
                // A second pad that was ignored while the first was open can take over now.
                OpenFirstPad();
            }
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
            // Keys released while another window has focus never reach us; better up now than stuck.
            Input::ReleaseAllKeys();
            return true;
        default:
            return false;
    }
}

bool SdlInput::Rumble(float low, float high, uint32_t milliseconds) {
    if (g_pad == nullptr) return false;
    const auto strength = [](float s) {
        // NaN and negative strengths become 0, and 0.5 becomes 32767 because the cast drops the
        // fraction.
        return static_cast<Uint16>((s > 0 ? std::min(s, 1.0f) : 0.0f) * 65535.0f);
    };
    return SDL_GameControllerRumble(g_pad, strength(low), strength(high), milliseconds) == 0;
}

}  // namespace engine
