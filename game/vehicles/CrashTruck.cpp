#include "game/vehicles/CrashTruck.h"

#include "engine/core/Reflect.h"
#include "game/parts/CarpartStorage.h"

namespace game {

CarpartStorage* CrashTruck::Storage() const {
    return carpartStorage.Get();
}

void CrashTruck::Reflect(engine::TypeBuilder<CrashTruck>& type) {
    type.Field("carpartStorage", &CrashTruck::carpartStorage)
        .Field("damage", &CrashTruck::damage)
        .Field("isControl", &CrashTruck::isControl);
}

}  // namespace game
