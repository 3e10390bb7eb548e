/*
 * Lets console lines steer Input through the same feed functions that window events use. A handler
 * checks its argument count and parses its numbers first, so a malformed line returns its usage
 * with Input unchanged. Commands finish at once, except that a key without a mode returns a wait,
 * whose closure feeds the release on a later poll.
 */
#include "engine/input/InputConsoleCommands.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/automation/CommandContext.h"
#include "engine/automation/Console.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

std::optional<float> Number(const std::string& text) {
    double v = 0;
    // Non-finite values are refused like unparsable text, so the handlers answer both with usage.
    if (!detail::ParseDouble(text, v) || !std::isfinite(v)) return std::nullopt;
    return static_cast<float>(v);
}

CommandResult Stick(CommandContext& ctx) {
    if (ctx.ArgCount() != 2) return ctx.Usage();
    const auto x = Number(ctx.Arg(0));
    const auto y = Number(ctx.Arg(1));
    if (!x || !y) return ctx.Usage();
    Input::SetScriptStick(Vec2(*x, *y));
    // Read back after clamping, so the reply shows what is held: 3 4 gives (0.6, 0.8). The
    // optional is set, since the line above stored a value.
    const Vec2 held = *Input::ScriptStick();
    return CommandResult::Ok("= (" + detail::FormatFloat(held.x) + ", " + detail::FormatFloat(held.y) + ")");
}

CommandResult Release(CommandContext& ctx) {
    if (ctx.ArgCount() != 0) return ctx.Usage();
    Input::SetScriptStick(std::nullopt);
    return CommandResult::Ok();
}

CommandResult Key(CommandContext& ctx) {
    if (ctx.ArgCount() < 1 || ctx.ArgCount() > 2) return ctx.Usage();
    const std::string name = ctx.Arg(0);
    const std::string mode = ctx.Arg(1);
    if (mode == "down" || mode == "up") {
        Input::FeedKey(name, mode == "down");
        return CommandResult::Ok();
    }
    // Only a missing mode, read as an empty string, goes on to the one-frame press.
    if (!mode.empty()) return ctx.Usage();
    Input::FeedKey(name, true);
    // The console polls a waiting command at once and then before each frame: release once a frame has run.
    Runtime* rt = &ctx.runtime();
    const uint64_t pressedAt = rt->clock().FrameCount();
    // Polled after Key has returned, so name is captured by copy; the runtime must outlive the
    // wait.
    return CommandResult::Wait([rt, pressedAt, name]() -> std::optional<CommandResult> {
        if (rt->clock().FrameCount() == pressedAt) return std::nullopt;
        Input::FeedKey(name, false);
        return CommandResult::Ok();
    });
}

CommandResult Pointer(CommandContext& ctx) {
    if (ctx.ArgCount() != 3) return ctx.Usage();
    const std::string& phase = ctx.Arg(0);
    const auto x = Number(ctx.Arg(1));
    const auto y = Number(ctx.Arg(2));
    if (!x || !y) return ctx.Usage();
    if (phase == "down") {
        // Without an id this is pointer 0, which Input ignores while a finger holds the pointer.
        Input::FeedPointer(PointerPhase::Down, Vec2(*x, *y));
    } else if (phase == "move") {
        Input::FeedPointer(PointerPhase::Move, Vec2(*x, *y));
    } else if (phase == "up") {
        Input::FeedPointer(PointerPhase::Up, Vec2(*x, *y));
    } else {
        return ctx.Usage();
    }
    return CommandResult::Ok();
}

}  // namespace

void RegisterInputConsoleCommands(Console& console) {
    console.Register("stick", "X Y", Stick);
    console.Register("release", "", Release);
    console.Register("key", "NAME [down|up]", Key);
    console.Register("pointer", "down|move|up X Y", Pointer);
}

}  // namespace engine
