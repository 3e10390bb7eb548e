#pragma once
// The truck on display in the truck shop: the truck the next upgrade buys (allTrucks[level]), swapped with a
// level-up burst when the shop's level changes; after a change the tutorial's truck step is finished.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class BuildingName;

class TruckShopControl : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<TruckShopControl>& type);
    /// Seconds after a building change at which the tutorial's truck step is finished.
    static constexpr float LearningDelay = 0.5f;

    /// Sets up once, then shows the display truck of the shop's level.
    void OnEnable() override;

    /* DISPLAY */
    /// Takes the shop's name and listens to building changes; once only.
    void Init();
    /// Shows allTrucks[level] (the last one at and past the end of the list) with the level-up burst when the
    /// level changed the truck on show.
    void ChangeTruck();
    /// A building changed: ChangeTruck, and LearningDelay later the tutorial's truck step is finished.
    void UpdateChange();

    /* FIELDS */
    /// Display trucks, index = shop level.
    std::vector<engine::Ref<engine::GameObject>> allTrucks;
    engine::Ref<BuildingName> truckShopBuildingName;
    std::string buildingNameStr = "TruckShop1";
    int truckLevel = -1;
    bool isInit = false;
    engine::Ref<engine::GameObject> mCurrentTruckGo;
};

}  // namespace game
