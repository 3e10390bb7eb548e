/*
 * Adds two console commands for the shown truck's trailer: one reports its seats and the cars on
 * it, the other builds box-shaped cars in a chosen state and sends them aboard. Both find the
 * trailer through ShownTrailer(). Load() checks its arguments and the room for the whole count
 * before it creates anything, so a refused command leaves the scene unchanged.
 */
#include "game/vehicles/TrailerCommands.h"

#include <charconv>
#include <string>

#include "engine/automation/CommandContext.h"
#include "engine/automation/Console.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "game/cars/CarItem.h"
#include "game/cars/CarPath.h"
#include "game/vehicles/TruckControl.h"
#include "game/vehicles/TruckTrailer.h"

namespace game {

using engine::CommandResult;

namespace {

// One row per state that can be asked for. Load() looks a row up by name and takes its status and
// colour; NameOf() goes the other way. Load()'s error text lists the names by hand, so a new row
// needs adding there too.
struct StatusName {
    const char* name;
    CarStatus status;
    engine::Color color;
};
const StatusName Statuses[] = {
    {"Dirty", CarStatus::Dirty, {0.45f, 0.36f, 0.26f, 1}},
    {"Clean", CarStatus::Clean, {0.82f, 0.88f, 0.92f, 1}},
    {"Painted", CarStatus::Painted, {0.85f, 0.2f, 0.2f, 1}},
    {"Sticked", CarStatus::Sticked, {0.95f, 0.78f, 0.2f, 1}},
};

const char* NameOf(CarStatus status) {
    for (const StatusName& s : Statuses) {
        if (s.status == status) return s.name;
    }
    // A status without a row still gets a word, so the listing works for cars in other states.
    return "other";
}

// The shown truck's trailer (parked away or not); without a truck control, any trailer in the scenes.
TruckTrailer* ShownTrailer(const engine::Runtime& runtime) {
    // The first control with a current truck decides. If that truck has no trailer the result is
    // null, and the search through the scenes below is not reached.
    for (TruckControl* control : runtime.FindObjectsOfType<TruckControl>(false)) {
        if (const engine::GameObject* truck = control->mCurrentTruckGo.Get())
            return truck->GetComponentInChildren<TruckTrailer>(true);
    }
    const auto trailers = runtime.FindObjectsOfType<TruckTrailer>(false);
    return trailers.empty() ? nullptr : trailers.front();
}

CommandResult List(engine::CommandContext& ctx) {
    if (ctx.ArgCount() != 0) return ctx.Usage();
    const TruckTrailer* trailer = ShownTrailer(ctx.runtime());
    if (trailer == nullptr) return CommandResult::Error("no player trailer in the loaded scenes");
    std::string text = engine::CommandContext::FullPath(trailer->gameObject()) + ": " +
                       std::to_string(trailer->MaxCapacity) + " seats, " +
                       std::to_string(trailer->CurrentCount) + " taken, " +
                       std::to_string(trailer->tempMovingCount) + " climbing off";
    // Entries whose car no longer exists are skipped, so fewer cars may be listed than the number
    // taken.
    for (const auto& [index, ref] : trailer->carItemDic) {
        if (const CarItem* car = ref.Get()) {
            text += "; " + std::to_string(index) + " " + car->Name() + " " + NameOf(car->carStatus) +
                    (car->IsMoving ? " climbing on" : "");
        }
    }
    return CommandResult::Ok(text);
}

CommandResult Load(engine::CommandContext& ctx) {
    if (ctx.ArgCount() < 1 || ctx.ArgCount() > 2) return ctx.Usage();
    const StatusName* status = nullptr;
    for (const StatusName& s : Statuses) {
        // The match is exact, capitals included: "dirty" is refused.
        if (ctx.Arg(0) == s.name) status = &s;
    }
    if (status == nullptr)
        return CommandResult::Error("STATUS '" + ctx.Arg(0) + "' is none of Dirty, Clean, Painted, Sticked");
    int count = 1;
    if (ctx.ArgCount() == 2) {
        const std::string& text = ctx.Arg(1);
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
        // All the checks are needed: "abc" fails to parse but leaves count at 1, which is in
        // range, and "3x" parses as 3 but stops before the end of the text.
        if (ec != std::errc() || ptr != text.data() + text.size() || count < 1 ||
            count > TrailerCommands::MaxLoad)
            return CommandResult::Error("COUNT '" + text + "' is not a whole number from 1 to " +
                                        std::to_string(TrailerCommands::MaxLoad));
    }
    TruckTrailer* trailer = ShownTrailer(ctx.runtime());
    if (trailer == nullptr) return CommandResult::Error("no player trailer in the loaded scenes");
    // All or nothing: with room for 2, a request for 3 loads none.
    if (trailer->GetEmptyCount() < count)
        return CommandResult::Error("the trailer has room for " + std::to_string(trailer->GetEmptyCount()) +
                                    " more, not " + std::to_string(count));

    std::string names;
    for (int i = 0; i < count; ++i) {
        // Named after a number no stand-in has yet, so scripts can name each one.
        int n = 1;
        // Searched afresh for each car, as the one just created has taken its name. With
        // TrailerCar1 and TrailerCar3 present, two new cars become TrailerCar2 and TrailerCar4.
        while (ctx.FindObject("TrailerCar" + std::to_string(n)) != nullptr)
            ++n;
        engine::GameObject* go = ctx.runtime().CreateObject("TrailerCar" + std::to_string(n));
        go->SetTag(CarItem::CAR_TAG);
        engine::GameObject* body = ctx.runtime().CreateObject("Body", go);
        body->transform().SetLocalPosition({0, 0.75f, 0});
        auto* mesh = body->AddComponent<engine::MeshRenderer>();
        mesh->mesh = "roundedBox";
        mesh->radius = 0.3f;
        mesh->size = {2.0f, 1.3f, 3.9f};
        mesh->color = status->color;
        // The car starts at the position of the boarding path's object; without a path it stays
        // where it was created.
        if (const CarPath* route = trailer->mGetOnTruckPath.Get())
            go->transform().SetPosition(route->transform().Position());
        auto* car = go->AddComponent<CarItem>();
        car->SetCarStatus(status->status);
        // From here the trailer handles the boarding. The command returns the new names at once
        // and does not wait for the cars to be seated.
        trailer->GetOnTruck(car);
        names += (names.empty() ? "" : " ") + go->Name();
    }
    return CommandResult::Ok(names);
}

}  // namespace

void TrailerCommands::Register(engine::Console& console) {
    console.Register("trailer", "", List);
    console.Register("trailer-load", "STATUS [COUNT]", Load);
}

}  // namespace game
