#pragma once
// The script console's `drive-to OBJECT [TIMEOUT]`: drives the player's controlled truck onto an object (a
// pad) through the joystick, as a player holding the stick would, and lets go once the truck's centre is
// within ArriveDistance of the object on the ground. It answers "= arrived in S s", or fails after TIMEOUT
// seconds of game time (default DefaultTimeout) saying where the truck is. In a scene without the player's
// truck it answers "unavailable", as the console's stand-in does.

#include <memory>
#include <optional>
#include <string>

#include "engine/automation/CommandResult.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class CommandContext;
class Console;
class GameObject;
class Runtime;
}  // namespace engine

namespace game {

class TruckHead;

class DriveToCommand {
  public:
    /// Seconds of game time before the drive gives up, when the script gives none.
    static constexpr float DefaultTimeout = 30;
    /// Ground distance between truck centre and object that counts as there.
    static constexpr float ArriveDistance = 1;
    /// Within this distance the stick eases off, down to MinStick.
    static constexpr float SlowDistance = 4;
    static constexpr float MinStick = 0.35f;
    /// Beyond this bearing (degrees) the truck turns on the spot before driving on.
    static constexpr float TurnOnSpotAngle = 60;
    /// Within NearDistance even a bearing above NearTurnAngle turns on the spot: driving on would circle.
    static constexpr float NearDistance = 6;
    static constexpr float NearTurnAngle = 10;

    /// Registers `drive-to` on `console`, replacing the stand-in of that name.
    static void Register(engine::Console& console);
    /// The command's handler.
    static engine::CommandResult Run(engine::CommandContext& ctx);

    /// The stick (x, z on the ground, length 0..1) that steers a truck at `truck` heading along `heading`
    /// onto `target`: straight at it, easing off near it, or at right angles to the heading (a turn on the
    /// spot) while it lies too far to the side.
    static engine::Vec2 SteerTowards(const engine::Vec3& truck, const engine::Vec3& heading,
                                     const engine::Vec3& target);
    /// The player's controlled, active truck, or none.
    static TruckHead* FindControlledTruck(const engine::Runtime& runtime);

    DriveToCommand(engine::Runtime& runtime, engine::GameObject& target, std::string targetName,
                   float timeout);
    /// One look before a frame: steers, or gives the final answer (the stick let go).
    std::optional<engine::CommandResult> Poll();

  private:
    engine::Runtime& runtime_;
    engine::Ref<engine::GameObject> target_;
    std::string targetName_;
    float timeout_;
    double startTime_;
    double startRealTime_;
};

}  // namespace game
