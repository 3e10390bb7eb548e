#pragma once
// The player's input as the game reads it, one frame at a time: one pointer (a touch or the mouse), keys by
// name, one gamepad, and the virtual stick that the keyboard, the gamepad and scripts all steer.
//
// Frame contract: the loop calls BeginFrame() once a frame, before it feeds that frame's events (window
// events, the script console) and before the runtime steps. Edges ("down this frame", "up this frame") fed
// after BeginFrame are seen for the whole of the frame that follows and cleared by the next BeginFrame; a
// press and a release fed in the same frame read as down and up, not held. The frame's input phase routes
// the pointer to the screen interface before the fixed steps (Runtime.h), and keys, the gamepad and the
// virtual stick read the same from then on, so a tap and a key fed together reach the game in the same
// frame. All state is main-thread only, and belongs to the current run: a new runtime starts with nothing
// held (with no runtime current, the process has one state).
//
// Key names are the window layer's key names, compared without regard to case: "F1" .. "F12", "Escape",
// "Space", "Return", "A" .. "Z", "0" .. "9", "Up", "Down", "Left", "Right", "Left Shift", ... ("Esc" and
// "Enter" are accepted for "Escape" and "Return").

#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

/// What a pointer did: pressed, moved (held or hovering), released.
enum class PointerPhase { Down, Move, Up };
/// Gamepad axes the game uses.
enum class GamepadAxis { LeftX, LeftY };
/// Gamepad buttons the game uses (the bottom and right face buttons).
enum class GamepadButton { A, B };

class Input {
  public:
    /// Radius of the gamepad stick's dead zone; beyond it the stick is rescaled to reach 1 at full tilt.
    static constexpr float StickDeadZone = 0.2f;

    /* FRAME */
    /// Starts a new input frame: clears the edges of the last one (see the top of this file).
    static void BeginFrame();
    /// Forgets every key, button, pointer, gamepad and script state (for tests and restarts).
    static void Reset();

    /* POINTER (position in window pixels, origin top left, y down) */
    /// Feeds the pointer. While one pointer is held, downs, moves and ups of other pointer ids are ignored,
    /// so a second finger cannot steal the first one's drag. The mouse is pointer 0.
    static void FeedPointer(PointerPhase phase, Vec2 position, int pointerId = 0);
    static Vec2 PointerPosition();
    /// Where the pointer went down last.
    static Vec2 PointerPressPosition();
    /// Pressed this frame.
    static bool PointerDown();
    /// Held now (pressed in an earlier frame or this one, and not yet released).
    static bool PointerHeld();
    /// Released this frame.
    static bool PointerUp();
    /// Id of the held pointer, or of the last one seen.
    static int PointerId();
    /// True while the screen interface has the pointer over one of its elements (it sets the flag each
    /// frame).
    static bool PointerOverUi();
    static void SetPointerOverUi(bool over);

    /* KEYS */
    /// A key went down or up. A down for a held key (auto-repeat) and an up for a key not held are ignored.
    static void FeedKey(std::string_view name, bool down);
    /// Held now.
    static bool GetKey(std::string_view name);
    /// Pressed this frame.
    static bool GetKeyDown(std::string_view name);
    /// Released this frame.
    static bool GetKeyUp(std::string_view name);
    /// Releases every held key (an up edge each), e.g. when the window loses focus.
    static void ReleaseAllKeys();

    /* GAMEPAD */
    /// An axis moved: -1..1 (clamped; NaN is 0), x to the right and y up (the adapter flips devices that
    /// report y down).
    static void FeedGamepadAxis(GamepadAxis axis, float value);
    static void FeedGamepadButton(GamepadButton button, bool down);
    /// A gamepad was plugged in or removed; removing one centres its stick and releases its buttons.
    static void SetGamepadConnected(bool connected);
    static bool GamepadConnected();
    /// The left stick after the dead zone, length at most 1.
    static Vec2 GamepadStick();
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);

    /* VIRTUAL STICK */
    /// The movement direction in [-1, 1]^2 with length at most 1, x right and y forward: the script stick
    /// while one is set, otherwise WASD and the arrow keys plus the gamepad's left stick.
    static Vec2 VirtualStick();
    /// Holds the stick at `stick` (NaN axes as 0, the length clamped to 1) until released with none.
    static void SetScriptStick(std::optional<Vec2> stick);
    static std::optional<Vec2> ScriptStick();
};

}  // namespace engine
