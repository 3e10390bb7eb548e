/*
 * Fills the engine's type registry with three building enums and two component types. The enums
 * get their name-to-number tables here, while the components are added by name only; GameManager
 * lists its own fields in its Reflect method.
 */
#include "game/core/GameDataRegistration.h"

#include "engine/core/Reflect.h"
#include "game/core/BuffManager.h"
#include "game/core/BuildingStatus.h"
#include "game/core/GameManager.h"

namespace game {

void RegisterGameDataTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    // The table is written by hand and does not follow the enum: a status added or renumbered in
    // BuildingStatus has to be changed here as well.
    r.AddEnum<BuildingStatus>("BuildingStatus",
                              {{"LimitHide", 0}, {"Locked", 1}, {"PrepareBuild", 2}, {"Builded", 3}});
    // "Any" stands at 999, apart from the run 0 to 10, so a further building can take 11 without
    // moving it.
    r.AddEnum<BuildingNames>("BuildingNames", {{"None", 0},
                                               {"JunkYard", 1},
                                               {"WashFactory", 2},
                                               {"PaintedFactory", 3},
                                               {"Sold", 4},
                                               {"TruckShop", 5},
                                               {"DestroyerFactory", 6},
                                               {"NewCarParking", 7},
                                               {"StickerFactory", 8},
                                               {"Racing", 9},
                                               {"CrashFactory", 10},
                                               {"Any", 999}});
    r.AddEnum<BuildingTypes>("BuildingTypes", {{"None", 0},
                                               {"Factory", 1},
                                               {"ParkingIn", 2},
                                               {"WorkStation", 3},
                                               {"ParkingOut", 4},
                                               {"Shop", 5},
                                               {"Any", 999}});
    r.Add<GameManager>("GameManager");
    r.Add<BuffManager>("BuffManager");
}

}  // namespace game
