#pragma once
// A building's unlock state and its payment. Reads the building's row of the unlock table and its saved
// state, shows the matching look (locked, buy pad with the remaining price, advert pad, VIP pad, finished
// building), takes coins or diamonds in chunks from the buy pad, and unlocks by payment, advert or the
// parking purchase. Every state change is saved and announced through GameData::OnBuildingStatusChange.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/render/RenderFwd.h"
#include "game/buildings/BuildingsFwd.h"
#include "game/buildings/IWatchAdToUnlock.h"
#include "game/config/BuildLevelDataTemplate.h"
#include "game/core/BuildingStatus.h"

namespace game {

class BuildingLockStatus : public engine::Component, public IWatchAdToUnlock {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<BuildingLockStatus>& type);
    /// Subscribes to purchase changes, then runs the set-up.
    void Awake() override;

    /* STATE */
    /// One-time set-up: reads the row and the saved state and shows the status the building should have.
    void LoadPriceData();
    /// The status the building should have now, from its saved state, its row, its prerequisite and the
    /// parking purchase.
    BuildingStatus GetBuildingStatus();
    /// Shows the scene objects of `status`; a buy pad whose price is already covered completes at once, and
    /// the paid amount is spent on it.
    void UpdateStatus(BuildingStatus status, int price);
    /// Re-evaluates and changes to the status the building should have (the building-status event's handler).
    void UpdateStatus();
    /// Changes state; a factory leaving Locked is first shown by the camera, and changes when its show's
    /// callback runs.
    void ChangeStatus(BuildingStatus toStatus, int price);
    /// Saves `toStatus`, shows it, announces it, and plays the unlock effect when it is Builded.
    void RealChangeStatus(BuildingStatus toStatus, int price);

    /* PAYMENT */
    /// One payment tick from the buy pad, in diamonds for a diamond building, else in coins.
    void BuyOnce();
    void BuyOnceMoney();
    void BuyOnceDiamond();

    /* UNLOCKS */
    /// Shows the rewarded advert "Free_Parking" with {"name": building name}; a watched one unlocks.
    void WatchAdToUnlock() override;
    /// The purchase manager's flags changed: an owned parking purchase unlocks a VIP building, a space of a
    /// shop once the shop is built.
    void OnIapStatusChanged();
    /// Unlocks as a finished purchase does (stored Builded with the manual flag, shown, announced, its unlock
    /// effect played), but at once: a factory is not shown by the camera first, and a show already queued
    /// for it is dropped. A building already shown built is left alone. The console's `unlock`.
    void UnlockNow();
    /// The building-status event's handler; also unlocks the VIP spaces of a shop just built when the
    /// parking purchase is owned.
    void OnBuildingStatusChange();

    /// The building's name ("" until the set-up found it).
    const std::string& GetBuildingNameStr() const { return buildingNameStr; }
    /// True while a factory's change waits for its camera show.
    bool IsWaitingForShow() const { return waitingForShow_; }

    /// Placement tag of the unlock advert.
    static constexpr const char* AdPlacement = "Free_Parking";
    static constexpr const char* PrepareEffect = "Effect/Prefabs/Effect_Prepare_LevelUp";
    static constexpr const char* ParkingEffect = "Effect/Prefabs/Effect_ParkingSlot_Get";
    static constexpr const char* StationEffect = "Effect/Prefabs/Effect_PaintStation_LevelUp";
    /// Height scale a work station starts its unlock bounce from.
    static constexpr float FlatHeightScale = 0.01f;

    /* FIELDS */
    engine::Ref<engine::GameObject> mUnlockGo;
    engine::Ref<engine::GameObject> mLockedGo;
    engine::Ref<engine::GameObject> mPrepareGo;
    engine::Ref<engine::GameObject> mVideoPrepareGo;
    engine::Ref<engine::GameObject> mVipLockGo;
    engine::Ref<engine::GameObject> mVipUnlockGo;
    engine::Ref<engine::GameObject> mNormalUnlockGo;
    engine::Ref<engine::GameObject> mMoneyRootGo;
    engine::Ref<engine::GameObject> mDiamondRootGo;
    engine::Ref<engine::TextMesh> mMoneyText;
    engine::Ref<engine::TextMesh> mDiamondText;
    /// Where spent money flies and the camera looks; the building itself when unset.
    engine::Ref<engine::GameObject> mMoneyShowPoint;
    int32_t mPrice = 0;
    int32_t mLeftMoney = -1;
    int32_t mUsedMoney = -1;
    BuildingStatus CurrentStatus = BuildingStatus::LimitHide;
    engine::Ref<BuildingName> buildingName;
    std::string buildingNameStr;
    bool isInit = false;
    bool isNeedWatchAd = false;
    bool isDiamondLock = false;
    bool isVipLock = false;
    /// The price is paid in about this many chunks.
    int32_t dropMoneyTime = 25;
    /// The smallest chunk while at least this much is left.
    int32_t minPrice = 20;

    /// This building's row of the unlock table; none when it has no row.
    BuildLevelDataTemplate::Ptr buildLevelDataTemplate;

  private:
    bool IsParkingOwned() const;
    // The building a space or work station belongs to is built (true for a building of its own).
    bool OwnerBuilt() const;
    // A VIP building not built yet that the owned parking purchase unlocks now: its owner is built.
    bool PackUnlocks() const;
    BuildingTypes Type() const;
    engine::GameObject* ShowPoint() const;
    engine::TextMesh* PriceText() const;
    void ShowPrice() const;
    void UnlockAsPurchased();
    void PlayUnlockEffect();
    // Pays one chunk in the building's currency; `diamonds` picks which.
    void PayOnce(bool diamonds);

    bool waitingForShow_ = false;
    // The building a space or work station belongs to ("Sold2" for "Sold2.ParkingIn4"); "" for a building of
    // its own.
    std::string ownerNameStr_;
    engine::Vec3 fullScale_{1, 1, 1};
};

}  // namespace game
