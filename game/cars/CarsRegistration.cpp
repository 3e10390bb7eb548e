#include "game/cars/CarsRegistration.h"

#include "engine/automation/Console.h"
#include "engine/core/Reflect.h"
#include "game/cars/CarItem.h"
#include "game/cars/CarLookCommand.h"
#include "game/cars/CarMaterial.h"
#include "game/cars/CarPath.h"
#include "game/cars/CarStatus.h"
#include "game/cars/TestCarMove.h"

namespace game {

void RegisterCarsTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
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
    r.Add<CarPath>("CarPath");
    r.Add<TestCarMove>("TestCarMove");
    r.Add<CarItem>("CarItem");
    r.Add<CarMaterial>("CarMaterial");
    [[maybe_unused]] static const bool carLook =
        (engine::Console::AddCommandProvider(&CarLookCommand::Register), true);
}

}  // namespace game
