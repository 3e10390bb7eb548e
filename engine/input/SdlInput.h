#pragma once
// Feeds SDL's window events into Input: keyboard, left mouse button, the first touch, and one game controller
// (left stick, A and B), with hot-plugging. No SDL header is needed to use it.
//
// Implements: keys by SDL key name (with auto-repeat dropped), mouse and touch as one pointer in window
// pixels (drawable pixels on high-density displays; touches synthesised as mouse events are dropped), focus
// loss releasing every key, controller axes flipped to y up, the first controller present as the gamepad.

#include <cstdint>

union SDL_Event;

namespace engine {

class SdlInput {
  public:
    /// Starts SDL's game-controller support and opens a controller already plugged in. False (logged) when
    /// SDL cannot; keyboard and pointer still work.
    static bool Init();
    /// Closes the controller and stops SDL's game-controller support.
    static void Shutdown();
    /// Feeds one event; true when it was input that Input took.
    static bool Handle(const SDL_Event& event);
    /// Rumbles the open controller: low and high frequency strengths 0..1 for `milliseconds`. False when
    /// there is no controller or it cannot rumble.
    static bool Rumble(float low, float high, uint32_t milliseconds);
};

}  // namespace engine
