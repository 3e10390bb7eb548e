/*
 * Makes the part types known to the type registry by name and offers the part commands to the
 * console.
 */
#include "game/parts/PartsRegistration.h"

#include "engine/automation/Console.h"
#include "engine/core/Reflect.h"
#include "game/parts/CarPartName.h"
#include "game/parts/Carpart.h"
#include "game/parts/CarpartPhysic.h"
#include "game/parts/CarpartStorage.h"
#include "game/parts/Cell.h"
#include "game/parts/Group.h"
#include "game/parts/Line.h"
#include "game/parts/PartsCommand.h"
#include "game/parts/PlaceGrid.h"
#include "game/parts/StandGroup.h"
#include "game/parts/TestCarpartStorage.h"

namespace game {

void RegisterPartsTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    // SaveStorageData writes kinds as integers, so renumbering a kind would change what existing
    // records mean.
    r.AddEnum<CarPartName>("CarPartName", {{"None", 0}, {"Paint", 1}, {"Engine", 2}, {"Tire", 3}});
    r.Add<Carpart>("Carpart");
    r.Add<PlaceGrid>("PlaceGrid");
    r.Add<CarpartStorage>("CarpartStorage");
    r.Add<CarpartPhysic>("CarpartPhysic");
    r.Add<TestCarpartStorage>("TestCarpartStorage");
    r.Add<StandGroup>("StandGroup");
    r.Add<Group>("Group");
    r.Add<Line>("Line");
    r.Add<Cell>("Cell");

    // The type entries above are added again on a repeated call; this flag keeps the command
    // provider from being added twice.
    static bool commandsAdded = false;
    if (!commandsAdded) {
        commandsAdded = true;
        engine::Console::AddCommandProvider(&PartsCommand::Register);
    }
}

}  // namespace game
