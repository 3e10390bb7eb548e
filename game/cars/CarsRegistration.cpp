/*
 * Enters the car status enum and the car components into the type registry under their names, and
 * hands the console the provider of the `car-look` command.
 */
#include "game/cars/CarsRegistration.h"

#include "engine/automation/Console.h"
#include "engine/core/Reflect.h"
#include "game/cars/CarBase.h"
#include "game/cars/CarItem.h"
#include "game/cars/CarLookCommand.h"
#include "game/cars/CarMaterial.h"
#include "game/cars/CarPath.h"
#include "game/cars/CarStatus.h"
#include "game/cars/PreparedCarControl.h"
#include "game/cars/StopPoint.h"
#include "game/cars/TestCarMove.h"
#include "game/cars/TestPhysicMove.h"

namespace game {

void RegisterCarsTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    // These pairs repeat the values of CarStatus by hand, so a status added or renumbered there
    // must be changed here too.
    r.AddEnum<CarStatus>("CarStatus", {{"Dirty", 0},
                                       {"Cleaning", 1},
                                       {"Clean", 2},
                                       {"Painting", 3},
                                       {"Painted", 4},
                                       {"Sticking", 5},
                                       {"Sticked", 6},
                                       {"Selling", 7},
                                       {"Sold", 8},
                                       {"Crashed", 9},
                                       {"Any", 999}});
    // No fields are listed here; CarPath, PreparedCarControl and CarMaterial, for instance,
    // describe theirs in their own Reflect functions.
    r.Add<CarPath>("CarPath");
    r.Add<TestCarMove>("TestCarMove");
    r.Add<CarBase>("CarBase");
    r.Add<StopPoint>("StopPoint");
    r.Add<TestPhysicMove>("TestPhysicMove");
    r.Add<CarItem>("CarItem");
    r.Add<PreparedCarControl>("PreparedCarControl");
    r.Add<CarMaterial>("CarMaterial");
    // A function-local static is initialised once, so later calls do not add the provider again.
    // The comma expression discards the call's result and gives the static its value.
    [[maybe_unused]] static const bool carLook =
        (engine::Console::AddCommandProvider(&CarLookCommand::Register), true);
}

}  // namespace game
