#include "game/factory/FactoryRegistration.h"

#include "engine/core/Reflect.h"
#include "game/factory/CreatedCar.h"
#include "game/factory/CreatedCarStatus.h"

namespace game {

void RegisterFactoryTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    r.AddEnum<CreatedCarStatus>(
        "CreatedCarStatus",
        {{"None", 0}, {"CarBody", 1}, {"AddTyre", 2}, {"Paint", 3}, {"Wash", 4}, {"Done", 5}});
    r.Add<CreatedCar>("CreatedCar");
}

}  // namespace game
