/*
 * Two script console commands that drive the renderer. Both handlers check their arguments first,
 * then whether the renderer or overlay is there to do the job, and only then act. A screenshot
 * cannot be answered at once, because the picture is written during a later Render, so its handler
 * returns a wait whose poll function reads the outcome left by the render system's callback.
 */
#include "engine/render/RenderConsoleCommands.h"

#include <memory>
#include <optional>

#include "engine/automation/CommandContext.h"
#include "engine/automation/Console.h"
#include "engine/core/Runtime.h"
#include "engine/render/DevOverlay.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void RegisterRenderConsoleCommands(Console& console) {
    console.Register("screenshot", "FILE", [](CommandContext& ctx) -> CommandResult {
        if (ctx.ArgCount() != 1) return ctx.Usage();
        RenderSystem* rs = ctx.runtime().GetSystem<RenderSystem>();
        if (!rs || rs->IsHeadless()) return CommandResult::Unavailable();
        const std::string path = ctx.Arg(0);
        // Shared with the render system's callback; whichever side goes first leaves the state to the other.
        auto outcome = std::make_shared<std::optional<bool>>();
        rs->RequestScreenshot(path, [outcome](bool ok) { *outcome = ok; });
        return CommandResult::Wait([outcome, path]() -> std::optional<CommandResult> {
            // An empty outcome means the callback has not run yet; a stored false is a finished
            // failure and ends the wait with an error.
            if (!outcome->has_value()) return std::nullopt;
            if (**outcome) return CommandResult::Ok("written");
            return CommandResult::Error("cannot write " + path);
        });
    });
    console.Register("overlay", "on|off", [](CommandContext& ctx) -> CommandResult {
        if (ctx.ArgCount() != 1 || (ctx.Arg(0) != "on" && ctx.Arg(0) != "off")) return ctx.Usage();
        if (!DevOverlay::Available()) return CommandResult::Error("this build has no developer overlay");
        DevOverlay::SetShown(ctx.Arg(0) == "on");
        return CommandResult::Ok();
    });
}

}  // namespace engine
