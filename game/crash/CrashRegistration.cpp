#include "game/crash/CrashRegistration.h"

#include "engine/core/Reflect.h"

namespace game {

void RegisterCrashTypes() {}

}  // namespace game
