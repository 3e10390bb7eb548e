#include "engine/ui/UiConsoleCommands.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/automation/CommandContext.h"
#include "engine/automation/Console.h"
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

CommandResult Tap(CommandContext& ctx) {
    if (ctx.ArgCount() != 1) return ctx.Usage();
    GameObject* go = ctx.FindObject(ctx.Arg(0));
    if (go == nullptr) return CommandResult::Error("no object '" + ctx.Arg(0) + "'");
    UiSystem* ui = ctx.runtime().GetSystem<UiSystem>();
    if (ui == nullptr) return CommandResult::Error("this run has no screen interface");
    if (!go->ActiveInHierarchy()) return CommandResult::Error("'" + ctx.Arg(0) + "' is not active");
    if (ui->PointerPressed()) return CommandResult::Error("the pointer is held down");

    ui->ApplyLayout();
    const auto space = RectTransform::SpaceOf(*go, ui->ScreenSize());
    if (!space) return CommandResult::Error("'" + ctx.Arg(0) + "' is not on a canvas");
    const Vec2 at = space->LocalToScreen(space->rect.Center());
    const Vec2 screen = ui->ScreenSize();
    if (!(at.x >= 0 && at.y >= 0 && at.x < screen.x && at.y < screen.y)) {
        return CommandResult::Error("'" + ctx.Arg(0) + "' is off the screen: its centre is at " +
                                    PointText(at));
    }

    const UiSystem::TapResult r = ui->Tap(at);
    if (!r.delivered) return CommandResult::Error("the pointer is held down");
    // A handler that acts on press and release without taking clicks counts too.
    GameObject* clicked = r.clicked.Get();
    GameObject* taker = clicked ? clicked : r.pressed.Get();
    if (taker != nullptr) {
        const std::string path = CommandContext::FullPath(*taker);
        if (!Related(*taker, *go)) {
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

}  // namespace

void RegisterUiConsoleCommands(Console& console) {
    console.Register("tap", "OBJECT", Tap);
}

}  // namespace engine
