/*
 * Fills the engine's type registry with the building enums and two component types, with the
 * component fields spelled out at the call. Each field is tied to a text name by a member pointer,
 * so a lookup by name leads to the member itself. The registry keeps the result; nothing is
 * returned.
 */
#include "game/core/GameDataTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/BuffManager.h"
#include "game/core/BuildingStatus.h"
#include "game/core/GameManager.h"

namespace game {

void RegisterGameDataTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    // These numbers are separate from the enumerators in BuildingStatus, so both have to change
    // together.
    r.RegisterEnum<BuildingStatus>("BuildingStatus",
                                   {{"LimitHide", 0}, {"Locked", 1}, {"PrepareBuild", 2}, {"Builded", 3}});
    r.RegisterEnum<BuildingNames>("BuildingNames", {{"None", 0},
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
    r.RegisterEnum<BuildingTypes>("BuildingTypes", {{"None", 0},
                                                    {"Factory", 1},
                                                    {"ParkingIn", 2},
                                                    {"WorkStation", 3},
                                                    {"ParkingOut", 4},
                                                    {"Shop", 5},
                                                    {"Any", 999}});
    // The texts are independent of the C++ names: renaming a member leaves its registered name as
    // it was until the string is changed too. A value of -1 in the balances, the stage or the two
    // flags means not read from the store yet. The pending sums are not listed, so currentCoin can
    // show less than the stored balance while coins are in flight.
    r.Register<GameManager>("GameManager")
        .Field("currentCoin", &GameManager::currentCoin)
        .Field("currentDiamond", &GameManager::currentDiamond)
        .Field("isNeedShowDiamond", &GameManager::isNeedShowDiamond)
        .Field("currentStageLevel", &GameManager::currentStageLevel)
        .Field("isRemoveAds", &GameManager::isRemoveAds)
        .Field("playTime", &GameManager::playTime)
        .Field("thisSessionTime", &GameManager::thisSessionTime)
        .Field("playDay", &GameManager::playDay)
        .Field("totalPlayCount", &GameManager::totalPlayCount)
        .Field("lastPlayTime", &GameManager::lastPlayTime)
        .Field("tempTime", &GameManager::tempTime);
    r.Register<BuffManager>("BuffManager")
        .Field("IsWorkBoost", &BuffManager::IsWorkBoost)
        .Field("IsRainBuff", &BuffManager::IsRainBuff)
        .Field("IsRacingBoost", &BuffManager::IsRacingBoost);
}

}  // namespace game
