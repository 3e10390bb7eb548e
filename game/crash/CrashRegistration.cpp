#include "game/crash/CrashRegistration.h"

#include "engine/core/Reflect.h"
#include "game/crash/TestCrashedCar.h"

namespace game {

void RegisterCrashTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    r.Add<TestCrashedCar>("TestCrashedCar");
}

}  // namespace game
