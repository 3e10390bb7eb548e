/*
 * Puts the wreck pile on the script console. Both commands check their arguments, find the pile
 * through Pile and answer with a usage reply, an error or a text that starts with the count over
 * the capacity. List only reads; Spawn settles the colour, checks for room, creates the wreck and
 * hands it to the pile.
 */
#include "game/crash/WrecksCommand.h"

#include <charconv>
#include <string>
#include <vector>

#include "engine/automation/CommandContext.h"
#include "engine/automation/Console.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/config/AIRacingTemplate.h"
#include "game/crash/CrashedCar.h"
#include "game/crash/CrashedCarStorage.h"

namespace game {

namespace {

// The site's pile: the object "WreckPile", else the only pile loaded.
CrashedCarStorage* Pile(const engine::Runtime& runtime) {
    // An object of this name without the component falls through to the search. There, two or more
    // piles give null instead of an arbitrary pick.
    if (engine::GameObject* go = runtime.FindByPath("WreckPile"))
        if (auto* pile = go->GetComponent<CrashedCarStorage>()) return pile;
    const std::vector<CrashedCarStorage*> piles = runtime.FindObjectsOfType<CrashedCarStorage>(true);
    return piles.size() == 1 ? piles.front() : nullptr;
}

}  // namespace

void WrecksCommand::Register(engine::Console& console) {
    console.Register("wrecks", "", &WrecksCommand::List);
    console.Register("spawn-wreck", "NAME [COLOUR]", &WrecksCommand::Spawn);
}

engine::CommandResult WrecksCommand::List(engine::CommandContext& ctx) {
    if (ctx.ArgCount() != 0) return ctx.Usage();
    const CrashedCarStorage* pile = Pile(ctx.runtime());
    if (pile == nullptr) return engine::CommandResult::Error("no wreck pile in the loaded scenes");
    std::string text =
        "= " + std::to_string(pile->GetCurrentCount()) + "/" + std::to_string(pile->MaxCapacity);
    // Two wrecks on a pile with a capacity of 10 read as "= 2/10 A:3 B:0".
    for (const CrashedCar* car : pile->Cars())
        text += " " + car->gameObject().Name() + ":" + std::to_string(car->GetMatColor());
    return engine::CommandResult::Ok(text);
}

engine::CommandResult WrecksCommand::Spawn(engine::CommandContext& ctx) {
    if (ctx.ArgCount() < 1 || ctx.ArgCount() > 2) return ctx.Usage();
    const std::string& name = ctx.Arg(0);
    // A negative value means no usable colour; both branches below refuse it.
    int color = -1;
    if (ctx.ArgCount() == 2) {
        const std::string& text = ctx.Arg(1);
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), color);
        // from_chars stops at the first character that does not fit, so the whole text must have
        // been used: "3x" yields 3 but is refused. "-2" parses fully and fails the sign test, and
        // a number too large for int comes back as an error code.
        if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || color < 0)
            return engine::CommandResult::Error("colour '" + text + "' is not a whole number");
    } else {
        // The first row with this name decides. Only this branch needs the name in the table; with
        // a colour given, an unknown name is left for Create to turn down.
        for (const auto& row : AIRacingTemplate::Lis()) {
            if (row->name == name) {
                color = row->color;
                break;
            }
        }
        if (color < 0) return engine::CommandResult::Error("'" + name + "' is no computer race car");
    }
    CrashedCarStorage* pile = Pile(ctx.runtime());
    if (pile == nullptr) return engine::CommandResult::Error("no wreck pile in the loaded scenes");
    // Checked before Create, so a refused command leaves no new wreck in the scene.
    if (pile->GetEmptyCount() <= 0) return engine::CommandResult::Error("the pile is full");
    const engine::Vec3 above{engine::Random::Range(-3.0f, 3.0f), 4.0f, engine::Random::Range(-2.0f, 2.0f)};
    CrashedCar* car =
        CrashedCar::Create(name, color, &pile->gameObject(), above, engine::Random::Range(-40.0f, 40.0f));
    if (car == nullptr) return engine::CommandResult::Error("no wreck model for '" + name + "'");
    // The count in the answer is read after the wreck has joined the list.
    pile->AddCar(car);
    return engine::CommandResult::Ok("= " + std::to_string(pile->GetCurrentCount()) + "/" +
                                     std::to_string(pile->MaxCapacity));
}

}  // namespace game
