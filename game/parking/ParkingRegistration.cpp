/*
 * Adds the parking component types to the engine's type registry and hands the console the
 * provider of the car commands.
 */
#include "game/parking/ParkingRegistration.h"

#include "engine/automation/Console.h"
#include "engine/core/Reflect.h"
#include "game/parking/CarsCommand.h"
#include "game/parking/CreateParkingControl.h"
#include "game/parking/NewCarParking.h"
#include "game/parking/ParkingControl.h"
#include "game/parking/ParkingLines.h"
#include "game/parking/ParkingTrigger.h"

namespace game {

void RegisterParkingTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    r.Add<ParkingControl>("ParkingControl");
    r.Add<ParkingTrigger>("ParkingTrigger");
    r.Add<ParkingLines>("ParkingLines");
    r.Add<NewCarParking>("NewCarParking");
    r.Add<CreateParkingControl>("CreateParkingControl");

    // The types are added again on each call, but this flag lasts for the whole process, so the
    // provider is handed over only once.
    static bool commandsAdded = false;
    if (!commandsAdded) {
        commandsAdded = true;
        engine::Console::AddCommandProvider(&CarsCommand::Register);
    }
}

}  // namespace game
