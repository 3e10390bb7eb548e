#include "game/vehicles/DriveToCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/automation/CommandContext.h"
#include "engine/automation/Console.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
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
    if (ctx.runtime().FindObjectsOfType<TruckHead>(true).empty()) {
        engine::Log::Warning("console: drive-to is unavailable in this scene: it has no player truck");
        return CommandResult::Unavailable();
    }
    engine::GameObject* target = ctx.FindObject(ctx.Arg(0));
    if (target == nullptr) return CommandResult::Error("no object '" + ctx.Arg(0) + "'");
    if (FindControlledTruck(ctx.runtime()) == nullptr)
        return CommandResult::Error("no truck is under control");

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
    for (TruckHead* head : runtime.FindObjectsOfType<TruckHead>()) {
        if (head->isControl && head->IsActiveAndEnabled() && !head->IsDestroying()) return head;
    }
    return nullptr;
}

std::optional<CommandResult> DriveToCommand::Poll() {
    const engine::GameObject* target = target_.GetAlive();
    if (target == nullptr) {
        engine::Input::SetScriptStick(std::nullopt);
        return CommandResult::Error("'" + targetName_ + "' is gone");
    }
    // Looked up every time: a level-up swaps the truck for another one mid-drive.
    const TruckHead* truck = FindControlledTruck(runtime_);
    if (truck == nullptr) {
        engine::Input::SetScriptStick(std::nullopt);
        return CommandResult::Error("no truck is under control");
    }
    const Vec3 at = truck->transform().Position();
    const Vec3 goal = target->transform().Position();
    const float distance = GroundDistance(at, goal);
    const engine::Clock& clock = runtime_.clock();
    const double elapsed = clock.Time() - startTime_;
    if (distance <= ArriveDistance) {
        engine::Input::SetScriptStick(std::nullopt);
        return CommandResult::Ok("= arrived in " + Fixed(elapsed, 1) + " s");
    }
    // Game time stands still at a time scale of 0: real time ends such a drive instead of hanging.
    const bool frozen = clock.TimeScale() == 0 && clock.UnscaledTime() - startRealTime_ >= timeout_;
    if (elapsed >= timeout_ || frozen) {
        engine::Input::SetScriptStick(std::nullopt);
        return CommandResult::Error("not there after " + Fixed(timeout_, 1) + " s: truck at (" +
                                    Fixed(at.x, 2) + ", " + Fixed(at.z, 2) + "), " + Fixed(distance, 2) +
                                    " from '" + targetName_ + "' at (" + Fixed(goal.x, 2) + ", " +
                                    Fixed(goal.z, 2) + ")");
    }
    engine::Input::SetScriptStick(SteerTowards(at, truck->transform().Forward(), goal));
    return std::nullopt;
}

Vec2 DriveToCommand::SteerTowards(const Vec3& truck, const Vec3& heading, const Vec3& target) {
    Vec2 to(target.x - truck.x, target.z - truck.z);
    const float distance = glm::length(to);
    Vec2 ahead(heading.x, heading.z);
    if (!(distance > 1e-4f) || !std::isfinite(distance)) return Vec2(0, 0);
    to /= distance;
    const float aheadLength = glm::length(ahead);
    if (!(aheadLength > 1e-6f)) return to;
    ahead /= aheadLength;
    // The truck's right on the ground: a positive yaw turns forward (+z) towards +x.
    const Vec2 right(ahead.y, -ahead.x);
    const float side = glm::dot(to, right);
    const float bearing = std::abs(std::atan2(side, glm::dot(to, ahead))) * engine::math::Rad2Deg;
    if (bearing > TurnOnSpotAngle || (distance < NearDistance && bearing > NearTurnAngle))
        return side >= 0 ? right : -right;
    return to * std::clamp(distance / SlowDistance, MinStick, 1.0f);
}

}  // namespace game
