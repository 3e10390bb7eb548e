/*
 * Fills the engine's type registry with the game's types, then gives the console its platform
 * commands. The work is spread out: each subsystem's function registers its own types, and only
 * ManagerBootstrap is added here directly. The registrations run on every call, while the console
 * step is held to one run by a static flag.
 */
#include "game/core/GameRegistration.h"

#include "engine/automation/Console.h"
#include "engine/core/Reflect.h"
#include "game/buildings/BuildingsRegistration.h"
#include "game/cars/CarsRegistration.h"
#include "game/core/GameDataRegistration.h"
#include "game/core/ManagerBootstrap.h"
#include "game/core/StartupRegistration.h"
#include "game/crash/CrashRegistration.h"
#include "game/currency/CurrencyRegistration.h"
#include "game/currency/CurrencyTypes.h"
#include "game/factory/FactoryRegistration.h"
#include "game/junkyard/JunkyardRegistration.h"
#include "game/monetization/MonetizationRegistration.h"
#include "game/monetization/MonetizationTypes.h"
#include "game/parking/ParkingRegistration.h"
#include "game/parts/PartsRegistration.h"
#include "game/platform/desktop/PlatformConsoleCommands.h"
#include "game/sales/SalesRegistration.h"
#include "game/stations/StationsRegistration.h"
#include "game/stickers/StickersRegistration.h"
#include "game/tasks/TasksRegistration.h"
#include "game/vehicles/VehiclesRegistration.h"

namespace game {

void RegisterGameTypes() {
    RegisterStartupTypes();
    RegisterGameDataTypes();
    RegisterVehiclesTypes();
    RegisterCarsTypes();
    RegisterParkingTypes();
    RegisterJunkyardTypes();
    RegisterTasksTypes();
    RegisterCurrencyTypes();
    RegisterBuildingsTypes();
    RegisterMonetizationTypes();
    RegisterStickersTypes();
    RegisterStationsTypes();
    RegisterSalesTypes();
    RegisterPartsTypes();
    RegisterFactoryTypes();
    RegisterCrashTypes();
    engine::TypeRegistry::Get().Add<ManagerBootstrap>("ManagerBootstrap");

    // The flag lasts as long as the process, not one runtime, so calling RegisterGameTypes again
    // does not give the console the same provider twice.
    static bool commandsAdded = false;

    if (!commandsAdded) {
        commandsAdded = true;
        // Hands over the function itself without calling it here; running it is left to the
        // console.
        engine::Console::AddCommandProvider(RegisterPlatformConsoleCommands);
    }
}

}  // namespace game
