/*
 * Makes the crash ground's components known to the type registry under their class names, then
 * hooks the wrecks command into the console.
 */
#include "game/crash/CrashRegistration.h"

#include "engine/automation/Console.h"
#include "engine/core/Reflect.h"
#include "game/crash/CollectCrashCarTruck.h"
#include "game/crash/CrashedCar.h"
#include "game/crash/CrashedCarStorage.h"
#include "game/crash/RacingCollectCrashCarTruck.h"
#include "game/crash/RewardCollectCrashCarControl.h"
#include "game/crash/RewardCollectCrashCarTruck.h"
#include "game/crash/TestCrashedCar.h"
#include "game/crash/WrecksCommand.h"

namespace game {

void RegisterCrashTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    r.Add<TestCrashedCar>("TestCrashedCar");
    r.Add<CrashedCar>("CrashedCar");
    r.Add<CrashedCarStorage>("CrashedCarStorage");
    r.Add<CollectCrashCarTruck>("CollectCrashCarTruck");
    r.Add<RewardCollectCrashCarTruck>("RewardCollectCrashCarTruck");
    r.Add<RewardCollectCrashCarControl>("RewardCollectCrashCarControl");
    r.Add<RacingCollectCrashCarTruck>("RacingCollectCrashCarTruck");

    static bool commandsAdded = false;
    // The flag lives as long as the program, so calling this function again repeats the type
    // registration but does not add the command provider a second time. It is a plain bool, with
    // no locking around it.
    if (!commandsAdded) {
        commandsAdded = true;
        engine::Console::AddCommandProvider(&WrecksCommand::Register);
    }
}

}  // namespace game
