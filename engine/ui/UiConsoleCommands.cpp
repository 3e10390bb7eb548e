#include "engine/ui/UiConsoleCommands.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/automation/CommandContext.h"
#include "engine/automation/Console.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

std::string PointText(Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return buf;
}

bool Related(const GameObject& a, const GameObject& b) {
    return &a == &b || a.IsChildOf(&b) || b.IsChildOf(&a);
}

// The answer to a tap of `target` (named `name` in the script) at `at`. Given in the input phase that routed
// the tap, while what it reached is alive: a button that destroys its own panel is still named.
CommandResult TapAnswer(const UiSystem::TapResult& r, const GameObject* target, const std::string& name,
                        Vec2 at) {
    if (!r.delivered) return CommandResult::Error("the pointer is held down");
    if (target == nullptr) return CommandResult::Error("'" + name + "' was destroyed before the tap");
    // A handler that acts on press and release without taking clicks counts too.
    GameObject* clicked = r.clicked.Get();
    GameObject* taker = clicked ? clicked : r.pressed.Get();
    if (taker != nullptr) {
        const std::string path = CommandContext::FullPath(*taker);
        if (!Related(*taker, *target)) {
            return CommandResult::Error("covered: the tap at " + PointText(at) + " went to " + path);
        }
        const Button* button = taker->GetComponent<Button>();
        std::string note;
        if (button && !button->IsInteractable()) {
            note = " (not interactable)";
        } else if (clicked == nullptr) {
            note = " (pressed and released)";
        }
        return CommandResult::Ok("-> " + path + note);
    }
    if (GameObject* hit = r.hit.Get()) {
        return CommandResult::Error("the tap at " + PointText(at) + " reached " +
                                    CommandContext::FullPath(*hit) + ", where nothing takes clicks");
    }
    return CommandResult::Error("nothing at " + PointText(at) + " takes the pointer");
}

CommandResult Tap(CommandContext& ctx) {
    if (ctx.ArgCount() != 1) return ctx.Usage();
    const std::string name = ctx.Arg(0);
    GameObject* go = ctx.FindObject(name);
    if (go == nullptr) return CommandResult::Error("no object '" + name + "'");
    UiSystem* ui = ctx.runtime().GetSystem<UiSystem>();
    if (ui == nullptr) return CommandResult::Error("this run has no screen interface");
    if (!go->ActiveInHierarchy()) return CommandResult::Error("'" + name + "' is not active");
    if (ui->PointerPressed()) return CommandResult::Error("the pointer is held down");

    ui->ApplyLayout();
    const auto space = RectTransform::SpaceOf(*go, ui->ScreenSize());
    if (!space) return CommandResult::Error("'" + name + "' is not on a canvas");
    const Vec2 at = space->LocalToScreen(space->rect.Center());
    const Vec2 screen = ui->ScreenSize();
    if (!(at.x >= 0 && at.y >= 0 && at.x < screen.x && at.y < screen.y)) {
        return CommandResult::Error("'" + name + "' is off the screen: its centre is at " + PointText(at));
    }

    // The tap goes through the next frame's input phase, with that frame's keys and pointer, as a finger's
    // would; the command answers once that frame has run.
    auto answer = std::make_shared<std::optional<CommandResult>>();
    const Ref<GameObject> target = go;
    ui->QueueTap(at, [answer, target, name, at](const UiSystem::TapResult& r) {
        *answer = TapAnswer(r, target.Get(), name, at);
    });
    Runtime* rt = &ctx.runtime();
    const uint64_t queuedAt = rt->clock().FrameCount();
    return CommandResult::Wait([answer, rt, queuedAt]() -> std::optional<CommandResult> {
        if (*answer) return **answer;
        // Every frame starts with its input phase: a frame that ran without answering dropped the tap.
        if (rt->clock().FrameCount() != queuedAt) return CommandResult::Error("the tap was never routed");
        return std::nullopt;
    });
}

}  // namespace

void RegisterUiConsoleCommands(Console& console) {
    console.Register("tap", "OBJECT", Tap);
}

}  // namespace engine
