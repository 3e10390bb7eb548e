/*
 * Shows one display truck at the shop, the one after the truck the player's current level gives.
 * OnEnable runs Init first, because ChangeTruck reads the level under the name Init settles. After
 * that each building status change comes through UpdateChange, which refreshes the display and
 * schedules the end of the truck-buying lesson. truckLevel and mCurrentTruckGo remember what is on
 * show, so repeated events do not replay the burst.
 */
#include "game/vehicles/TruckShopControl.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "game/buildings/BuildingName.h"
#include "game/core/GameData.h"
#include "game/core/TansyUtils.h"
#include "game/tasks/ShowPointControl.h"
#include "game/vehicles/TruckControl.h"

namespace game {

void TruckShopControl::OnEnable() {
    Init();
    ChangeTruck();
}

void TruckShopControl::Init() {
    if (isInit) return;
    // Set before connecting, so enabling the shop again does not connect a second handler.
    isInit = true;
    if (BuildingName* named = truckShopBuildingName.Get();
        named != nullptr && !named->GetBuildingName().empty()) {
        buildingNameStr = named->GetBuildingName();
    } else if (engine::Runtime* rt = engine::Runtime::Current()) {
        // If no building matches, the reference stays unset and the level is still read under
        // buildingNameStr.
        for (BuildingName* b : rt->FindObjectsOfType<BuildingName>(true)) {
            if (b->GetBuildingName() == buildingNameStr) {
                truckShopBuildingName = b;
                break;
            }
        }
    }
    GameData::OnBuildingStatusChange.Connect(this, [this] { UpdateChange(); });
}

void TruckShopControl::ChangeTruck() {
    const int level = GameData::GetBuildingLevelData(buildingNameStr);
    // The last two tests also protect the index below: a negative level would become a huge
    // size_t, and an empty list would make size() - 1 wrap round.
    if (level == truckLevel || level < 0 || allTrucks.empty()) return;
    // Past the last display truck there is no next truck and the last one stays; a jump over several levels
    // (the truck pack) lands there too instead of leaving an older truck on show.
    const size_t index = std::min(static_cast<size_t>(level), allTrucks.size() - 1);
    // The index is the level itself, not level - 1 as in TruckControl. With 9 trucks, level 3
    // shows allTrucks[3], which the player gets at level 4; levels 8 and 9 both show allTrucks[8].
    engine::GameObject* next = allTrucks[index].Get();
    if (next == nullptr) {
        engine::Log::Error("TruckShopControl on '" + Name() + "': no display truck for level " +
                           std::to_string(level));
        return;
    }
    // Stored only once a truck was found, so after the error above the next event tries this level
    // again.
    truckLevel = level;
    // Past the end of the list the level can rise while the truck stays the same; it then gets no
    // new burst. A current truck that was hidden goes on and is shown again.
    if (next == mCurrentTruckGo.Get() && next->ActiveSelf()) return;
    // Covers a shown truck that is not in allTrucks, which the loop below would not reach.
    if (engine::GameObject* shown = mCurrentTruckGo.Get(); shown != nullptr && shown != next)
        shown->SetActive(false);
    // Display trucks the scene left showing by mistake would stand in each other.
    for (const auto& truck : allTrucks) {
        if (engine::GameObject* go = truck.Get(); go != nullptr && go != next) go->SetActive(false);
    }
    next->SetActive(true);
    mCurrentTruckGo = next;
    if (TansyUtils::InstantiateTemplate(TruckControl::LevelUpEffect, next) == nullptr) {
        engine::Log::Warning(std::string("TruckShopControl: no effect '") + TruckControl::LevelUpEffect +
                             "'; the display changes without it");
    }
}

void TruckShopControl::UpdateChange() {
    ChangeTruck();
    TansyUtils::DelayAction([] { ShowPointControl::FinishLearning(LearningType::BuyTruck); }, LearningDelay,
                            this);
}

void TruckShopControl::Reflect(engine::TypeBuilder<TruckShopControl>& type) {
    type.Field("allTrucks", &TruckShopControl::allTrucks)
        .Field("truckShopBuildingName", &TruckShopControl::truckShopBuildingName)
        .Field("buildingNameStr", &TruckShopControl::buildingNameStr)
        .Field("truckLevel", &TruckShopControl::truckLevel)
        .Field("isInit", &TruckShopControl::isInit)
        .Field("mCurrentTruckGo", &TruckShopControl::mCurrentTruckGo);
}

}  // namespace game
