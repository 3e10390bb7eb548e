#pragma once
// A built building's level and the payment towards the next one. Offers the upgrade pad with the next
// level's price while the upgrade table has a row for it and its requirements are met, takes coins or
// diamonds in chunks from the pad, and saves and announces every level reached. Free or already paid levels
// are taken at once.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/render/RenderFwd.h"
#include "game/buildings/BuildingsFwd.h"
#include "game/config/BuildUpgradeTemplate.h"
#include "game/core/BuildingStatus.h"

namespace game {

class BuildingUpdateStatus : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<BuildingUpdateStatus>& type);
    void Awake() override;
    /// Refreshes.
    void OnEnable() override;

    /* LEVELS */
    /// One-time set-up: hides the pad, listens to building status changes, takes the name and the level.
    void LoadBaseData();
    /// The refresh: offers the next level when it exists and its requirements hold, takes it at once when
    /// it is free or paid already.
    void UpdateData();
    /// Whether the requirement text ("JunkYard1_3,Sold1_2") is met; an empty text always is. A piece that is
    /// not a name and a level joined by "_" is logged and skipped.
    bool CanUpgrade(const std::string& limitStr);
    /// Follows levels stored by another route as a finished payment does: takes the stored level, hides the
    /// pad until the next refresh and plays the level-up for a building that was at `levelBefore`. The
    /// caller announces the change. The console's `unlock`.
    void LevelsTaken(int levelBefore);

    /* PAYMENT */
    /// One payment tick from the upgrade pad, in diamonds for a diamond step, else in coins.
    void BuyOnce();
    void BuyOnceMoney();
    void BuyOnceDiamond();

    /// The building-status event's handler: refreshes unless a pad is offered (an offered price stays until
    /// it is paid) and the building's level is still the one it was offered at.
    void OnBuildingStatusChange();

    static constexpr const char* StationEffect = "Effect/Prefabs/Effect_PaintStation_LevelUp";

    /* FIELDS */
    engine::Ref<BuildingName> buildingName;
    std::string buildingNameStr;
    int32_t CurrentLevel = 1;
    BuildingStatus buildingStatus = BuildingStatus::LimitHide;
    engine::Ref<engine::GameObject> mUpgradeGo;
    engine::Ref<engine::GameObject> mMoneyRootGo;
    engine::Ref<engine::GameObject> mDiamondRootGo;
    engine::Ref<engine::TextMesh> mMoneyText;
    engine::Ref<engine::TextMesh> mDiamondText;
    /// Where spent money flies; the shown price text when unset.
    engine::Ref<engine::GameObject> mMoneyShowPoint;
    int32_t mPrice = 0;
    int32_t mLeftMoney = -1;
    int32_t mUsedMoney = -1;
    bool isInit = false;
    bool canUpdate = false;
    bool isDiamondLock = false;
    int32_t dropMoneyTime = 25;
    int32_t minPrice = 20;

    /// The upgrade table's row for the next level; none at the top level.
    BuildUpgradeTemplate::Ptr buildUpgradeDataTemplate;

  private:
    // Stores the next level, clears the payment and hides the pad.
    void TakeLevel();
    // The stored level is no longer the one the offer was made at.
    bool LevelMoved() const;
    void PayOnce(bool diamonds);
    void PlayLevelUp(int levelBefore);
    engine::GameObject* ShowPoint() const;
    void ShowPrice() const;
    BuildingTypes Type() const;

    engine::Vec3 fullScale_{1, 1, 1};
};

}  // namespace game
