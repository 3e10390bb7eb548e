/*
 * Describes the building components to the type registry field by field, pairing a text name with
 * a member pointer. Render and vehicle types go in first, then the buildings, the pads and the
 * timer, with each pad base ahead of the triggers that name it through Base. The compiler checks
 * the pointers but not the texts: a renamed member stops the build here, while its text keeps the
 * old name until it is changed by hand.
 */
#include "game/buildings/BuildingsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "game/buildings/BuildingLockStatus.h"
#include "game/buildings/BuildingName.h"
#include "game/buildings/BuildingUpdateMaterial.h"
#include "game/buildings/BuildingUpdateStatus.h"
#include "game/buildings/BuyTrigger.h"
#include "game/buildings/FillPad.h"
#include "game/buildings/PaymentPad.h"
#include "game/buildings/SelfDestroyTimer.h"
#include "game/buildings/UpgradeTrigger.h"
#include "game/buildings/VipShopTrigger.h"
#include "game/buildings/WatchVideoTrigger.h"
#include "game/vehicles/VehiclesTypes.h"

namespace game {

void RegisterBuildingsTypes() {
    // Fields hold text meshes, sprites, renderers and the joystick: their types must be known first.
    engine::RegisterRenderTypes();
    RegisterVehiclesTypes();
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    // buildNameStr is a cache as well as a field: a value put into it is what GetBuildingName
    // returns, whatever mBuildingName and `no` hold. Clear it after changing those through their
    // fields.
    r.Register<BuildingName>("BuildingName")
        .Field("mBuildingName", &BuildingName::mBuildingName)
        .Field("mBuildType", &BuildingName::mBuildType)
        .Field("no", &BuildingName::no)
        .Field("buildNameStr", &BuildingName::buildNameStr)
        .Field("parentBuildNameStr", &BuildingName::parentBuildNameStr);
    // Many of these share a name with fields of BuildingUpdateStatus, such as mPrice, mLeftMoney
    // and minPrice, but they are separate members: a value changed on one component leaves the
    // other as it was.
    r.Register<BuildingLockStatus>("BuildingLockStatus")
        .Field("mUnlockGo", &BuildingLockStatus::mUnlockGo)
        .Field("mLockedGo", &BuildingLockStatus::mLockedGo)
        .Field("mPrepareGo", &BuildingLockStatus::mPrepareGo)
        .Field("mVideoPrepareGo", &BuildingLockStatus::mVideoPrepareGo)
        .Field("mVipLockGo", &BuildingLockStatus::mVipLockGo)
        .Field("mVipUnlockGo", &BuildingLockStatus::mVipUnlockGo)
        .Field("mNormalUnlockGo", &BuildingLockStatus::mNormalUnlockGo)
        .Field("mMoneyRootGo", &BuildingLockStatus::mMoneyRootGo)
        .Field("mDiamondRootGo", &BuildingLockStatus::mDiamondRootGo)
        .Field("mMoneyText", &BuildingLockStatus::mMoneyText)
        .Field("mDiamondText", &BuildingLockStatus::mDiamondText)
        .Field("mMoneyShowPoint", &BuildingLockStatus::mMoneyShowPoint)
        .Field("mPrice", &BuildingLockStatus::mPrice)
        .Field("mLeftMoney", &BuildingLockStatus::mLeftMoney)
        .Field("mUsedMoney", &BuildingLockStatus::mUsedMoney)
        .Field("CurrentStatus", &BuildingLockStatus::CurrentStatus)
        .Field("buildingName", &BuildingLockStatus::buildingName)
        .Field("buildingNameStr", &BuildingLockStatus::buildingNameStr)
        .Field("isInit", &BuildingLockStatus::isInit)
        .Field("isNeedWatchAd", &BuildingLockStatus::isNeedWatchAd)
        .Field("isDiamondLock", &BuildingLockStatus::isDiamondLock)
        .Field("isVipLock", &BuildingLockStatus::isVipLock)
        .Field("dropMoneyTime", &BuildingLockStatus::dropMoneyTime)
        .Field("minPrice", &BuildingLockStatus::minPrice);
    // Working state is listed next to settings. Setting isInit to true before Awake makes
    // LoadBaseData return at once, so no listener is connected and the name is not read.
    // CurrentLevel, mPrice and mLeftMoney are worked out again whenever UpdateData makes an offer.
    r.Register<BuildingUpdateStatus>("BuildingUpdateStatus")
        .Field("buildingName", &BuildingUpdateStatus::buildingName)
        .Field("buildingNameStr", &BuildingUpdateStatus::buildingNameStr)
        .Field("CurrentLevel", &BuildingUpdateStatus::CurrentLevel)
        .Field("buildingStatus", &BuildingUpdateStatus::buildingStatus)
        .Field("mUpgradeGo", &BuildingUpdateStatus::mUpgradeGo)
        .Field("mMoneyRootGo", &BuildingUpdateStatus::mMoneyRootGo)
        .Field("mDiamondRootGo", &BuildingUpdateStatus::mDiamondRootGo)
        .Field("mMoneyText", &BuildingUpdateStatus::mMoneyText)
        .Field("mDiamondText", &BuildingUpdateStatus::mDiamondText)
        .Field("mMoneyShowPoint", &BuildingUpdateStatus::mMoneyShowPoint)
        .Field("mPrice", &BuildingUpdateStatus::mPrice)
        .Field("mLeftMoney", &BuildingUpdateStatus::mLeftMoney)
        .Field("mUsedMoney", &BuildingUpdateStatus::mUsedMoney)
        .Field("isInit", &BuildingUpdateStatus::isInit)
        .Field("canUpdate", &BuildingUpdateStatus::canUpdate)
        .Field("isDiamondLock", &BuildingUpdateStatus::isDiamondLock)
        .Field("dropMoneyTime", &BuildingUpdateStatus::dropMoneyTime)
        .Field("minPrice", &BuildingUpdateStatus::minPrice);
    // Each entry of materials is a LevelMaterial, converted by the FieldTraits specialisation in
    // BuildingUpdateMaterial.h. Reordering the entries changes which level gets which look. A
    // currentLevel set beforehand does not last, as Start reads the level again.
    r.Register<BuildingUpdateMaterial>("BuildingUpdateMaterial")
        .Field("materials", &BuildingUpdateMaterial::materials)
        .Field("buildingName", &BuildingUpdateMaterial::buildingName)
        .Field("currentLevel", &BuildingUpdateMaterial::currentLevel)
        .Field("meshRenderer", &BuildingUpdateMaterial::meshRenderer);

    // The fields shared by BuyTrigger and UpgradeTrigger are given once, on their abstract base,
    // so neither trigger repeats them.
    r.Register<PaymentPad>("PaymentPad")
        .Abstract()
        .Field("activeTime", &PaymentPad::activeTime)
        .Field("tempTime", &PaymentPad::tempTime)
        .Field("isTriggered", &PaymentPad::isTriggered)
        .Field("IntervalTime", &PaymentPad::IntervalTime)
        .Field("tempBuyCount", &PaymentPad::tempBuyCount)
        .Field("joystickControl", &PaymentPad::joystickControl);
    r.Register<BuyTrigger>("BuyTrigger")
        .Base<PaymentPad>()
        .Field("buildingLockStatus", &BuyTrigger::buildingLockStatus);
    r.Register<UpgradeTrigger>("UpgradeTrigger")
        .Base<PaymentPad>()
        .Field("buildingUpdateStatus", &UpgradeTrigger::buildingUpdateStatus);

    // FillPad is a second base, listed without a link to PaymentPad: its isTriggered and
    // joystickControl are registered as its own members, so an edit to the entries above does not
    // reach them.
    r.Register<FillPad>("FillPad")
        .Abstract()
        .Field("fillSprite", &FillPad::fillSprite)
        .Field("fillTime", &FillPad::fillTime)
        .Field("fillTempTime", &FillPad::fillTempTime)
        .Field("isTriggered", &FillPad::isTriggered)
        .Field("h", &FillPad::h)
        .Field("s", &FillPad::s)
        .Field("v", &FillPad::v)
        .Field("joystickControl", &FillPad::joystickControl);
    r.Register<WatchVideoTrigger>("WatchVideoTrigger")
        .Base<FillPad>()
        .Field("mNoVideoGo", &WatchVideoTrigger::mNoVideoGo);
    r.Register<VipShopTrigger>("VipShopTrigger").Base<FillPad>().Field("iapKey", &VipShopTrigger::iapKey);

    // Registered without a Base, unlike the triggers above, with lifetime as its one field.
    r.Register<SelfDestroyTimer>("SelfDestroyTimer").Field("lifetime", &SelfDestroyTimer::lifetime);
}

}  // namespace game
