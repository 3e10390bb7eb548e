/*
 * Adds the station component types to the engine's type registry, each under a string equal to its
 * class name, so a new station component needs its own line here.
 */
#include "game/stations/StationsRegistration.h"

#include "engine/core/Reflect.h"
#include "game/stations/Building.h"
#include "game/stations/BuildingControl.h"
#include "game/stations/StickerStation.h"
#include "game/stations/StickerUpdate.h"
#include "game/stations/WashParticle.h"

namespace game {

void RegisterStationsTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    r.Add<Building>("Building");
    r.Add<BuildingControl>("BuildingControl");
    r.Add<WashParticle>("WashParticle");
    r.Add<StickerStation>("StickerStation");
    r.Add<StickerUpdate>("StickerUpdate");
}

}  // namespace game
