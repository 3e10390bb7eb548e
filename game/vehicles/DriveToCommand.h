#pragma once
// The script console's `drive-to OBJECT [TIMEOUT]`: drives the vehicle the player controls (PlayerVehicles)
// onto an object (a pad) through the joystick, as a player holding the stick would, along a path round the
// site's fences and buildings (engine::NavSystem), and lets go once the vehicle's centre is within
// ArriveDistance of the object on the ground. It answers "= arrived in S s", or fails after TIMEOUT seconds
// of game time (default DefaultTimeout) saying where the vehicle is.
//
// A target that no path reaches fails at once, in one line naming the target, where the vehicle stands and
// why ("no way to 'X' from (x, z): ..."). A target whose own point lies inside an obstacle is reached at the
// nearest free ground within ArriveDistance of it; with none, it cannot be reached. The drive plans again
// when the site's layout changes (a building goes up), and when the vehicle makes no headway for StuckSeconds
// it first backs out or pulls forward for RecoverSeconds. In a scene without a player vehicle it answers
// "unavailable", as the console's stand-in does.

#include <optional>
#include <string>
#include <vector>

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
struct DrivenVehicle;

class DriveToCommand {
  public:
    /// Seconds of game time before the drive gives up, when the script gives none.
    static constexpr float DefaultTimeout = 30;
    /// Ground distance between the vehicle's centre and the object that counts as there.
    static constexpr float ArriveDistance = 1;
    /// Within this distance of the end the stick eases off, down to MinStick.
    static constexpr float SlowDistance = 4;
    static constexpr float MinStick = 0.35f;
    /// Beyond this bearing (degrees) the vehicle turns on the spot before driving on.
    static constexpr float TurnOnSpotAngle = 60;
    /// Within NearDistance of the end even a bearing above NearTurnAngle turns on the spot: driving on would
    /// circle.
    static constexpr float NearDistance = 6;
    static constexpr float NearTurnAngle = 10;
    /// The vehicle steers at the point this far ahead of it along the path.
    static constexpr float LookAhead = 5;
    /// Game seconds without headway (StuckProgress metres nearer the end, or StuckTurn degrees of turning)
    /// that count as stuck.
    static constexpr float StuckSeconds = 2;
    static constexpr float StuckProgress = 0.5f;
    static constexpr float StuckTurn = 15;
    /// Game seconds of backing out (or pulling forward) before planning again from where it got to.
    static constexpr float RecoverSeconds = 1;

    /// Registers `drive-to` on `console`, replacing the stand-in of that name.
    static void Register(engine::Console& console);
    /// The command's handler.
    static engine::CommandResult Run(engine::CommandContext& ctx);

    /// The stick (x, z on the ground, length 0..1) that steers a vehicle at `truck` heading along `heading`
    /// onto `target`: straight at it, easing off near it, or at right angles to the heading (a turn on the
    /// spot) while it lies too far to the side.
    static engine::Vec2 SteerTowards(const engine::Vec3& truck, const engine::Vec3& heading,
                                     const engine::Vec3& target);
    /// The same for a driver that remembers its turn: `turnSide` (0 none, 1 right, -1 left) keeps a turn on
    /// the spot going the way it started until the target is ahead, so a target dead behind never flips the
    /// turn from side to side. With `easeOff` false the stick stays full and only the wide bearing turns on
    /// the spot (a corner on the way, not the end).
    static engine::Vec2 SteerTowards(const engine::Vec3& truck, const engine::Vec3& heading,
                                     const engine::Vec3& target, int& turnSide, bool easeOff = true);
    /// The player's controlled, active truck, or none.
    static TruckHead* FindControlledTruck(const engine::Runtime& runtime);

    DriveToCommand(engine::Runtime& runtime, engine::GameObject& target, std::string targetName,
                   float timeout);
    /// One look before a frame: steers, or gives the final answer (the stick let go).
    std::optional<engine::CommandResult> Poll();

  private:
    // Plans a path from `at` for `vehicle`; an error when the target cannot be reached.
    std::optional<engine::CommandResult> Plan(const engine::Vec3& at, const DrivenVehicle& vehicle);
    // Follows the path: moves the mark along it and answers the point to steer at, with the path left after
    // it; `end` is set when that point is the end.
    engine::Vec3 Carrot(const engine::Vec3& at, float& remaining, bool& end);
    // Notes headway; true when the vehicle has made none for StuckSeconds.
    bool Stuck(const engine::Vec3& heading, float remaining, double now);
    std::optional<engine::CommandResult> Finish(engine::CommandResult result);

    engine::Runtime& runtime_;
    engine::Ref<engine::GameObject> target_;
    std::string targetName_;
    float timeout_;
    double startTime_;
    double startRealTime_;

    /* the path */
    std::vector<engine::Vec3> path_;  // from where the plan started to the goal
    size_t segment_ = 0;              // the vehicle is along path_[segment_] -> path_[segment_ + 1]
    engine::Vec3 goal_{0, 0, 0};      // the target, or the free ground nearest it
    bool snapped_ = false;            // goal_ is free ground beside a target inside an obstacle
    bool planned_ = false;
    uint64_t planVersion_ = 0;  // the site layout the path was planned on
    int turnSide_ = 0;

    /* headway and getting unstuck */
    float bestRemaining_ = 0;
    engine::Vec3 markHeading_{0, 0, 1};
    double markTime_ = 0;
    double recoverUntil_ = -1;
    engine::Vec2 recoverStick_{0, 0};
    int recoveries_ = 0;
};

}  // namespace game
