/*
 * Registers the game's types by calling one function after another, with ManagerBootstrap
 * registered directly at the end. Afterwards it hands the console a provider of platform commands,
 * guarded by a static flag because the provider, unlike the types, is added on the first call
 * only.
 */
#include "game/core/GameTypes.h"

#include "engine/automation/Console.h"
#include "engine/core/TypeRegistry.h"
#include "game/buildings/BuildingsTypes.h"
#include "game/cars/CarsTypes.h"
#include "game/core/GameDataTypes.h"
#include "game/core/ManagerBootstrap.h"
#include "game/core/StartupTypes.h"
#include "game/currency/CurrencyTypes.h"
#include "game/junkyard/StorageBase.h"
#include "game/monetization/MonetizationTypes.h"
#include "game/platform/desktop/PlatformConsoleCommands.h"
#include "game/tasks/LearningType.h"
#include "game/vehicles/VehiclesTypes.h"

namespace game {

void RegisterGameTypes() {
    RegisterStartupTypes();
    RegisterGameDataTypes();
    RegisterVehiclesTypes();
    RegisterCarsTypes();
    RegisterStorageBaseType();
    RegisterLearningTypeEnum();
    RegisterCurrencyTypes();
    RegisterBuildingsTypes();
    RegisterMonetizationTypes();
    engine::TypeRegistry::Get().Register<ManagerBootstrap>("ManagerBootstrap");
    static bool commandsAdded = false;
    if (!commandsAdded) {
        // Set before the provider is added, so a nested call would already find the step done.
        commandsAdded = true;
        engine::Console::AddCommandProvider(RegisterPlatformConsoleCommands);
    }
}

}  // namespace game
