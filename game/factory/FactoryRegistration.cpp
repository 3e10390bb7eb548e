/*
 * Enters the factory line's stage enum and its component types in the engine's type registry under
 * text names.
 */
#include "game/factory/FactoryRegistration.h"

#include "engine/core/Reflect.h"
#include "game/factory/Belt.h"
#include "game/factory/BeltItemMove.h"
#include "game/factory/BeltTrigger.h"
#include "game/factory/CarBeltFactory.h"
#include "game/factory/CreatedCar.h"
#include "game/factory/CreatedCarStatus.h"
#include "game/factory/Factory.h"

namespace game {

void RegisterFactoryTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    // The names and numbers are written out by hand, so they have to be kept equal to the
    // enumerators of CreatedCarStatus.
    r.AddEnum<CreatedCarStatus>(
        "CreatedCarStatus",
        {{"None", 0}, {"CarBody", 1}, {"AddTyre", 2}, {"Paint", 3}, {"Wash", 4}, {"Done", 5}});
    r.Add<CreatedCar>("CreatedCar");
    r.Add<Belt>("Belt");
    r.Add<BeltItemMove>("BeltItemMove");
    r.Add<BeltTrigger>("BeltTrigger");
    r.Add<CarBeltFactory>("CarBeltFactory");
    r.Add<Factory>("Factory");
}

}  // namespace game
