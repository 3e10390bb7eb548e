#pragma once
// What every pad asks of the world: whether a collider belongs to the player's truck, whether the player is
// steering, and the real time.

#include "engine/core/Ref.h"
#include "game/vehicles/VehiclesFwd.h"

namespace engine {
class Collider;
}

namespace game {

class PadInput {
  public:
    /// The tag of the player's vehicles.
    static constexpr const char* TRUCK_TAG = "Truck";
    /// The tag of the crushing truck's roller colliders.
    static constexpr const char* BREAKER_TAG = "Breaker";

    /// True for a collider tagged "Truck", or one that is part of a body whose object is tagged "Truck".
    static bool IsTruck(const engine::Collider& other);
    /// True for a truck collider (IsTruck) that is not part of a trailer: pads answer to the truck's cab
    /// only, so a trailer that trails over the next space's pad while the truck stands in an unloading bay
    /// spends nothing. The crushing truck's body is a cab; its rollers are not.
    static bool IsTruckCab(const engine::Collider& other);
    /// `joystick`, or the scene's joystick when it is unset (remembered in `joystick`); none when there is
    /// none.
    static JoystickControl* Joystick(engine::Ref<JoystickControl>& joystick);
    /// True while the player drags the joystick; false without a joystick.
    static bool IsDragging(engine::Ref<JoystickControl>& joystick);
    /// Seconds of real time since start-up; 0 without a runtime.
    static double RealNow();
    /// Seconds of game time of this frame; 0 without a runtime.
    static float FrameTime();
};

}  // namespace game
