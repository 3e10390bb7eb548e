#pragma once
// The vehicles the player steers with the joystick, found in one place for whatever drives them on the
// player's behalf (the console's drive-to, an autopilot): which one is under control now, and how much room
// it needs on the site's paths. A new kind of player vehicle joins by adding its lines to PlayerVehicles.cpp.

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace game {

/// A vehicle under the player's control, for the current call only.
struct DrivenVehicle {
    /// The object that moves: its position and forward direction are the vehicle's. None when no vehicle is
    /// under control.
    engine::GameObject* body = nullptr;
    /// Clearance, metres from the body's centre, that paths should keep for the whole rig (a trailer swings
    /// wider than the tractor).
    float pathRadius = 0;
    /// The least clearance the body's centre needs to get anywhere at all (half its width and a margin).
    float narrowRadius = 0;

    explicit operator bool() const { return body != nullptr; }
};

class PlayerVehicles {
  public:
    /// The vehicle the player controls now (active, enabled, controlled, not being destroyed), or none.
    static DrivenVehicle Controlled(const engine::Runtime& runtime);
    /// True when the loaded scenes hold any player vehicle at all, controlled or not, active or not.
    static bool AnyInScene(const engine::Runtime& runtime);
};

}  // namespace game
