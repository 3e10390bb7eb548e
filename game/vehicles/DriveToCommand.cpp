#include "game/vehicles/DriveToCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "engine/automation/CommandContext.h"
#include "engine/automation/Console.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/nav/NavSystem.h"
#include "game/vehicles/PlayerVehicles.h"
#include "game/vehicles/TruckHead.h"

namespace game {

using engine::CommandResult;
using engine::Vec2;
using engine::Vec3;

namespace {

std::string Fixed(double v, int decimals) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

float GroundDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(b.x - a.x, b.z - a.z));
}

// Unsigned angle in degrees between two directions on the ground; 0 when either has no length.
float GroundAngle(const Vec3& a, const Vec3& b) {
    const Vec2 u(a.x, a.z);
    const Vec2 v(b.x, b.z);
    const float lu = glm::length(u);
    const float lv = glm::length(v);
    if (!(lu > 1e-6f) || !(lv > 1e-6f)) return 0;
    return std::acos(std::clamp(glm::dot(u, v) / (lu * lv), -1.0f, 1.0f)) * engine::math::Rad2Deg;
}

}  // namespace

void DriveToCommand::Register(engine::Console& console) {
    console.Register("drive-to", "OBJECT [TIMEOUT]", &DriveToCommand::Run);
}

CommandResult DriveToCommand::Run(engine::CommandContext& ctx) {
    if (ctx.ArgCount() < 1 || ctx.ArgCount() > 2) return ctx.Usage();
    float timeout = DefaultTimeout;
    if (ctx.ArgCount() == 2) {
        double v = 0;
        if (!engine::detail::ParseDouble(ctx.Arg(1), v) || !std::isfinite(v) || v <= 0 || v > 1e6)
            return CommandResult::Error("TIMEOUT '" + ctx.Arg(1) + "' is not a number of seconds above 0");
        timeout = static_cast<float>(v);
    }
    // A scene without the player's truck (the engine's own test scenes) has nothing to drive.
    if (!PlayerVehicles::AnyInScene(ctx.runtime())) {
        engine::Log::Warning("console: drive-to is unavailable in this scene: it has no player truck");
        return CommandResult::Unavailable();
    }
    engine::GameObject* target = ctx.FindObject(ctx.Arg(0));
    if (target == nullptr) return CommandResult::Error("no object '" + ctx.Arg(0) + "'");
    if (!PlayerVehicles::Controlled(ctx.runtime())) return CommandResult::Error("no truck is under control");

    auto drive = std::make_shared<DriveToCommand>(ctx.runtime(), *target, ctx.Arg(0), timeout);
    if (auto done = drive->Poll()) return *done;
    return CommandResult::Wait([drive] { return drive->Poll(); });
}

DriveToCommand::DriveToCommand(engine::Runtime& runtime, engine::GameObject& target, std::string targetName,
                               float timeout)
    : runtime_(runtime),
      target_(&target),
      targetName_(std::move(targetName)),
      timeout_(timeout),
      startTime_(runtime.clock().Time()),
      startRealTime_(runtime.clock().UnscaledTime()) {}

TruckHead* DriveToCommand::FindControlledTruck(const engine::Runtime& runtime) {
    const DrivenVehicle vehicle = PlayerVehicles::Controlled(runtime);
    return vehicle ? vehicle.body->GetComponent<TruckHead>() : nullptr;
}

std::optional<CommandResult> DriveToCommand::Finish(CommandResult result) {
    engine::Input::SetScriptStick(std::nullopt);
    return result;
}

std::optional<CommandResult> DriveToCommand::Poll() {
    const engine::GameObject* target = target_.GetAlive();
    if (target == nullptr) return Finish(CommandResult::Error("'" + targetName_ + "' is gone"));
    // Looked up every time: a level-up swaps the truck for another one mid-drive.
    const DrivenVehicle vehicle = PlayerVehicles::Controlled(runtime_);
    if (!vehicle) return Finish(CommandResult::Error("no truck is under control"));
    const Vec3 at = vehicle.body->transform().Position();
    const Vec3 heading = vehicle.body->transform().Forward();
    const Vec3 goal = target->transform().Position();
    const float distance = GroundDistance(at, goal);
    const engine::Clock& clock = runtime_.clock();
    const double now = clock.Time();
    const double elapsed = now - startTime_;
    const bool there =
        distance <= ArriveDistance || (snapped_ && GroundDistance(at, goal_) <= ArriveDistance);
    if (there) return Finish(CommandResult::Ok("= arrived in " + Fixed(elapsed, 1) + " s"));
    // Game time stands still at a time scale of 0: real time ends such a drive instead of hanging.
    const bool frozen = clock.TimeScale() == 0 && clock.UnscaledTime() - startRealTime_ >= timeout_;
    if (elapsed >= timeout_ || frozen) {
        return Finish(CommandResult::Error("not there after " + Fixed(timeout_, 1) + " s: truck at (" +
                                           Fixed(at.x, 2) + ", " + Fixed(at.z, 2) + "), " +
                                           Fixed(distance, 2) + " from '" + targetName_ + "' at (" +
                                           Fixed(goal.x, 2) + ", " + Fixed(goal.z, 2) + ")"));
    }

    engine::NavSystem* nav = engine::NavSystem::ForCurrentRuntime();
    // A moved target, or a building that went up or came down since the plan: plan again.
    const bool moved = planned_ && !snapped_ && GroundDistance(goal, goal_) > ArriveDistance * 0.5f;
    const bool layoutChanged = planned_ && nav != nullptr && nav->LayoutVersion() != planVersion_;
    if (!planned_ || moved || layoutChanged) {
        if (auto failed = Plan(at, vehicle)) return Finish(*failed);
    }

    if (recoverUntil_ >= 0) {
        if (now < recoverUntil_) {
            engine::Input::SetScriptStick(recoverStick_);
            return std::nullopt;
        }
        recoverUntil_ = -1;
        if (auto failed = Plan(at, vehicle)) return Finish(*failed);
    }

    float remaining = 0;
    bool end = false;
    const Vec3 aim = Carrot(at, remaining, end);
    if (Stuck(heading, remaining, now)) {
        // Wedged (a trailer against a corner, a turn on the spot that cannot swing): pull forward when
        // the way ahead is open, else back out, every other time the other way, then plan from there.
        const Vec3 ahead = at + heading * 3.0f;
        const bool openAhead = nav != nullptr && nav->IsClear(at, ahead, vehicle.narrowRadius);
        const bool forward = (recoveries_ % 2 == 0) == openAhead;
        ++recoveries_;
        recoverStick_ = forward ? Vec2(heading.x, heading.z) : -Vec2(heading.x, heading.z);
        if (glm::length(recoverStick_) > 1e-4f) recoverStick_ = glm::normalize(recoverStick_);
        recoverUntil_ = now + RecoverSeconds;
        turnSide_ = 0;
        engine::Log::Info("drive-to: no headway towards '" + targetName_ + "' at (" + Fixed(at.x, 2) + ", " +
                          Fixed(at.z, 2) + "); " + (forward ? "pulling forward" : "backing out"));
        engine::Input::SetScriptStick(recoverStick_);
        return std::nullopt;
    }
    engine::Input::SetScriptStick(SteerTowards(at, heading, aim, turnSide_, end));
    return std::nullopt;
}

std::optional<CommandResult> DriveToCommand::Plan(const Vec3& at, const DrivenVehicle& vehicle) {
    const engine::GameObject* target = target_.Get();
    const Vec3 point = target != nullptr ? target->transform().Position() : goal_;
    const Vec3 wanted(point.x, at.y, point.z);
    planned_ = true;
    segment_ = 0;
    turnSide_ = 0;
    bestRemaining_ = std::numeric_limits<float>::infinity();
    markTime_ = runtime_.clock().Time();
    markHeading_ = vehicle.body->transform().Forward();
    goal_ = wanted;
    snapped_ = false;
    path_ = {at, wanted};

    engine::NavSystem* nav = engine::NavSystem::ForCurrentRuntime();
    if (nav == nullptr) return std::nullopt;
    const bool noGround = nav->Grid().Empty();  // brings the grid up to date
    planVersion_ = nav->BuiltVersion();
    if (noGround) return std::nullopt;  // nothing known to drive round: straight at it

    const auto noWay = [&](engine::NavFailure why) {
        return CommandResult::Error("no way to '" + targetName_ + "' from (" + Fixed(at.x, 2) + ", " +
                                    Fixed(at.z, 2) + "): " + engine::Describe(why));
    };
    // The target's own point, or the nearest ground the vehicle's body fits on within arrival distance.
    if (!nav->IsFree(wanted, vehicle.narrowRadius)) {
        const std::optional<Vec3> near = nav->NearestFree(wanted, vehicle.narrowRadius, ArriveDistance);
        if (!near) {
            return noWay(nav->Grid().Clearance(wanted) < 0 ? engine::NavFailure::OutsideArea
                                                           : engine::NavFailure::GoalBlocked);
        }
        goal_ = *near;
        snapped_ = true;
    }
    // A path that keeps the whole rig clear where it can; one the body squeezes through where it cannot.
    // The roomy path may stop short of a goal close to a wall, so its end must see the goal.
    engine::NavFailure why = engine::NavFailure::NoRoute;
    const float radii[] = {vehicle.pathRadius, vehicle.narrowRadius};
    for (const float radius : radii) {
        engine::NavQuery query;
        query.agentRadius = radius;
        query.goalTolerance = radius == vehicle.narrowRadius ? 0.0f : radius;
        query.startTolerance = radius + ArriveDistance;
        engine::NavPath found = nav->FindPath(at, goal_, query);
        if (!found.ok()) {
            why = found.failure;
            continue;
        }
        const Vec3 last = found.points.back();
        if (GroundDistance(last, goal_) > 1e-3f) {
            if (!nav->IsClear(last, goal_, vehicle.narrowRadius)) continue;
            found.points.push_back(goal_);
        }
        found.points.front() = at;
        path_ = std::move(found.points);
        return std::nullopt;
    }
    return noWay(why);
}

Vec3 DriveToCommand::Carrot(const Vec3& at, float& remaining, bool& end) {
    // Move the mark on while the vehicle is nearer a later segment (never back: a path that doubles back
    // on itself must not pull the mark with it).
    const auto distanceTo = [&](size_t i, float& t) {
        const Vec2 a(path_[i].x, path_[i].z);
        const Vec2 b(path_[i + 1].x, path_[i + 1].z);
        const Vec2 p(at.x, at.z);
        const Vec2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 1.0f;
        return glm::length(p - (a + ab * t));
    };
    float t = 0;
    float best = distanceTo(segment_, t);
    for (size_t i = segment_ + 1; i + 1 < path_.size() && i <= segment_ + 2; ++i) {
        float ti = 0;
        const float d = distanceTo(i, ti);
        if (d < best) {
            best = d;
            segment_ = i;
            t = ti;
        }
    }
    // A segment whose end the vehicle has all but reached is done.
    while (segment_ + 2 < path_.size() && t >= 1.0f) {
        ++segment_;
        distanceTo(segment_, t);
    }
    const Vec3 a = path_[segment_];
    const Vec3 b = path_[segment_ + 1];
    Vec3 mark = a + (b - a) * t;
    remaining = GroundDistance(mark, b);
    for (size_t i = segment_ + 1; i + 1 < path_.size(); ++i)
        remaining += GroundDistance(path_[i], path_[i + 1]);

    // The carrot: LookAhead along the path from the mark.
    float left = LookAhead;
    size_t i = segment_;
    Vec3 from = mark;
    while (true) {
        const Vec3 to = path_[i + 1];
        const float d = GroundDistance(from, to);
        if (d >= left) {
            end = false;
            return from + (to - from) * (left / d);
        }
        left -= d;
        if (i + 2 >= path_.size()) {
            end = true;
            return path_.back();
        }
        from = to;
        ++i;
    }
}

bool DriveToCommand::Stuck(const Vec3& heading, float remaining, double now) {
    if (remaining < bestRemaining_ - StuckProgress || GroundAngle(heading, markHeading_) > StuckTurn) {
        bestRemaining_ = std::min(bestRemaining_, remaining);
        markHeading_ = heading;
        markTime_ = now;
        return false;
    }
    if (now - markTime_ < StuckSeconds) return false;
    markTime_ = now + RecoverSeconds;
    return true;
}

Vec2 DriveToCommand::SteerTowards(const Vec3& truck, const Vec3& heading, const Vec3& target) {
    int turnSide = 0;
    return SteerTowards(truck, heading, target, turnSide);
}

Vec2 DriveToCommand::SteerTowards(const Vec3& truck, const Vec3& heading, const Vec3& target, int& turnSide,
                                  bool easeOff) {
    Vec2 to(target.x - truck.x, target.z - truck.z);
    const float distance = glm::length(to);
    Vec2 ahead(heading.x, heading.z);
    if (!(distance > 1e-4f) || !std::isfinite(distance)) {
        turnSide = 0;
        return Vec2(0, 0);
    }
    to /= distance;
    const float aheadLength = glm::length(ahead);
    if (!(aheadLength > 1e-6f)) return to;
    ahead /= aheadLength;
    // The truck's right on the ground: a positive yaw turns forward (+z) towards +x.
    const Vec2 right(ahead.y, -ahead.x);
    const float side = glm::dot(to, right);
    const float bearing = std::abs(std::atan2(side, glm::dot(to, ahead))) * engine::math::Rad2Deg;
    const bool near = easeOff && distance < NearDistance;
    // Once a turn on the spot has begun it goes on until the target is ahead, the way it began.
    const float limit = turnSide != 0 ? (near ? NearTurnAngle : NearTurnAngle * 2) : TurnOnSpotAngle;
    if (bearing > limit || (near && bearing > NearTurnAngle)) {
        if (turnSide == 0) turnSide = side >= 0 ? 1 : -1;
        return turnSide > 0 ? right : -right;
    }
    turnSide = 0;
    if (!easeOff) return to;
    return to * std::clamp(distance / SlowDistance, MinStick, 1.0f);
}

}  // namespace game
