/*
 * Backs the `bed` console command, which reports on or loads the bed of the crushing truck under
 * the player's control. Bed looks the truck up afresh on each call, so nothing is kept between
 * commands. Without arguments it only describes; with a kind it checks kind, bed and count before
 * it creates parts, then answers with the same description, now showing the new load.
 */
#include "game/vehicles/CrashTruckCommands.h"

#include <charconv>
#include <map>
#include <string>

#include "engine/automation/CommandContext.h"
#include "engine/automation/Console.h"
#include "engine/core/Runtime.h"
#include "game/parts/Carpart.h"
#include "game/parts/CarpartStorage.h"
#include "game/vehicles/CrashTruck.h"
#include "game/vehicles/PlayerVehicles.h"

namespace game {

using engine::CommandResult;

namespace {

std::string Describe(const CrashTruck& truck) {
    CarpartStorage* bed = truck.Storage();
    std::string text = truck.Name() + (truck.IsCrashing() ? " crushing" : " stopped");
    if (bed == nullptr) return text + ", no bed";
    // An ordered map, so the kinds are listed by name whatever slot they lie in; empty slots are
    // skipped.
    std::map<std::string, int> kinds;
    for (int i = 0; i < bed->SlotCount(); ++i)
        if (const Carpart* part = bed->ItemAt(i)) ++kinds[CarPartNameText(part->carPartName)];
    text +=
        ", " + std::to_string(bed->GetItemStoredCount()) + "/" + std::to_string(bed->GetMaxStorageCapacity());
    for (const auto& [kind, count] : kinds)
        text += " " + kind + "=" + std::to_string(count);
    return text;
}

CommandResult Bed(engine::CommandContext& ctx) {
    if (ctx.ArgCount() > 2) return ctx.Usage();
    const DrivenVehicle vehicle = PlayerVehicles::Controlled(ctx.runtime());
    CrashTruck* truck = vehicle ? vehicle.body->GetComponent<CrashTruck>() : nullptr;
    if (ctx.ArgCount() == 0)
        return CommandResult::Ok(truck != nullptr ? Describe(*truck) : "no crushing truck is driven");
    // Asking with no truck is a normal answer above; loading with no truck is an error.
    if (truck == nullptr) return CommandResult::Error("no crushing truck is driven");
    CarPartName kind = CarPartName::None;
    for (const CarPartName k : {CarPartName::Paint, CarPartName::Engine, CarPartName::Tire})
        if (ctx.Arg(0) == CarPartNameText(k)) kind = k;
    if (kind == CarPartName::None)
        return CommandResult::Error("KIND '" + ctx.Arg(0) + "' is none of Paint, Engine, Tire");
    CarpartStorage* bed = truck->Storage();
    if (bed == nullptr) return CommandResult::Error(truck->Name() + " has no bed");
    int count = 1;
    if (ctx.ArgCount() == 2) {
        const std::string& text = ctx.Arg(1);
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
        const int room = bed->GetEmptySlotCount();
        // The whole text must be a number: "3x" stops early at x, and a value too large for int
        // sets ec. With 4 empty slots, 1 to 4 pass and 5 is refused.
        if (ec != std::errc() || ptr != text.data() + text.size() || count < 1 || count > room)
            return CommandResult::Error("COUNT '" + text +
                                        "' is not a whole number from 1 to the bed's room, " +
                                        std::to_string(room));
    }
    // Without COUNT the room check above is skipped, so this is what catches a full bed for the
    // default of 1.
    if (!bed->CanStoreItem(count)) return CommandResult::Error("the bed is full");
    if (!bed->TryCreateAndStoreItem(kind, truck->transform().Position(), count))
        return CommandResult::Error("no part of kind " + ctx.Arg(0) + " could be made");
    return CommandResult::Ok(Describe(*truck));
}

}  // namespace

void CrashTruckCommands::Register(engine::Console& console) {
    console.Register("bed", "[KIND [COUNT]]", Bed);
}

}  // namespace game
