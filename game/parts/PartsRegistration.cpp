#include "game/parts/PartsRegistration.h"

#include "engine/core/Reflect.h"
#include "game/parts/CarPartName.h"
#include "game/parts/Carpart.h"
#include "game/parts/CarpartStorage.h"
#include "game/parts/PlaceGrid.h"

namespace game {

void RegisterPartsTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    r.AddEnum<CarPartName>("CarPartName", {{"None", 0}, {"Paint", 1}, {"Engine", 2}, {"Tire", 3}});
    r.Add<Carpart>("Carpart");
    r.Add<PlaceGrid>("PlaceGrid");
    r.Add<CarpartStorage>("CarpartStorage");
}

}  // namespace game
