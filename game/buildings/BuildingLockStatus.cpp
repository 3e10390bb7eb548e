/*
 * Works out which unlock status a building should have from its saved state and its table row, and
 * moves the building to it. Set-up shows the first status directly; later changes pass through
 * ChangeStatus, which may wait for a camera show, and RealChangeStatus, which stores, shows and
 * announces them. The announcement returns to the buildings through OnBuildingStatusChange, so one
 * finished building can open those that name it as their prerequisite or owner. A paid-off pad, a
 * watched advert and the parking purchase store Builded before they enter that path, and a stored
 * Builded overrides any other status still on its way.
 */
#include "game/buildings/BuildingLockStatus.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TweenFacade.h"
#include "game/buildings/BuildingName.h"
#include "game/buildings/PaymentChunk.h"
#include "game/core/GameData.h"
#include "game/core/TansyUtils.h"
#include "game/monetization/AdManager.h"
#include "game/monetization/IapManager.h"
#include "game/tasks/ShowPointControl.h"
#include "game/vehicles/CameraControl.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool active) {
    TansyUtils::SetActive(go.Get(), active);
}

}  // namespace

void BuildingLockStatus::Awake() {
    fullScale_ = transform().LocalScale();
    // Without a purchase manager there is no subscription, and IsParkingOwned also answers false.
    if (IapManager* iap = IapManager::Instance()) {
        iap->OnIapStatusChanged.Connect(this, [this] { OnIapStatusChanged(); });
    }
    LoadPriceData();
}

/* STATE */

void BuildingLockStatus::LoadPriceData() {
    // Awake, UpdateStatus() and UnlockNow all call this, and whichever comes first does the work.
    // The flag is set before the rest because set-up can itself raise the status event, whose
    // handler calls back in here; a second run would connect the handler again.
    if (isInit) return;
    isInit = true;
    Show(mVipLockGo, false);
    Show(mVipUnlockGo, false);
    GameData::OnBuildingStatusChange.Connect(this, [this] { OnBuildingStatusChange(); });

    BuildingName* name = buildingName.Get();
    if (name == nullptr) {
        name = GetComponent<BuildingName>();
        buildingName = name;
    }
    if (name == nullptr) {
        engine::Log::Error("Can't find buildingName");
    } else {
        buildingNameStr = name->GetBuildingName();
        // Only part types get an owner name. For the others it stays empty, which OwnerBuilt reads
        // as built.
        if (BuildingName::IsPartType(name->mBuildType)) ownerNameStr_ = name->GetParentBuildingName();
    }

    buildLevelDataTemplate = buildingNameStr.empty() ? nullptr : BuildLevelDataTemplate::Tem(buildingNameStr);
    // Without a row the status stays LimitHide here, and since isInit is already set, a later call
    // does not try again.
    if (!buildLevelDataTemplate) {
        engine::Log::Error("Can't find building level data " + buildingNameStr + ",请检查配置");
        return;
    }
    const BuildLevelDataTemplate& row = *buildLevelDataTemplate;
    isNeedWatchAd = row.NeedWatchAd;
    isDiamondLock = row.diamond != 0;
    isVipLock = row.iapLock;
    // A non-zero diamond price wins over the coin price: diamond 5 with price 300 costs 5
    // diamonds. GetBuildingStatus applies the same rule and must stay in step.
    mPrice = isDiamondLock ? row.diamond : row.price;
    Show(mMoneyRootGo, !isDiamondLock);
    Show(mDiamondRootGo, isDiamondLock);

    const BuildingStatus s = GetBuildingStatus();
    // A free building counts as built without ever having been paid for. It is stored as such
    // because other buildings check their prerequisite and owner in the saved data, not in this
    // component.
    if (s == BuildingStatus::Builded &&
        GameData::GetBuildingData(buildingNameStr) != BuildingStatus::Builded) {
        GameData::SetBuildingData(buildingNameStr, BuildingStatus::Builded, false);
    }
    // Calls UpdateStatus rather than ChangeStatus, so a building that loads as built plays no
    // unlock effect and asks for no camera show.
    UpdateStatus(s, mPrice);
    // The purchase manager announces restored purchases when it is made, which may be before this building
    // listened: an owned parking purchase must not wait for the next announcement.
    if (PackUnlocks()) UnlockAsPurchased();
}

// The checks run from strongest to weakest: saved Builded, no row, free, purchased, then the
// prerequisite. It also refreshes mPrice, which UpdateStatus() passes on right after the call.
BuildingStatus BuildingLockStatus::GetBuildingStatus() {
    if (!buildingNameStr.empty() && GameData::GetBuildingData(buildingNameStr) == BuildingStatus::Builded)
        return BuildingStatus::Builded;
    if (!buildLevelDataTemplate) return BuildingStatus::Locked;
    const BuildLevelDataTemplate& row = *buildLevelDataTemplate;
    mPrice = row.diamond != 0 ? row.diamond : row.price;
    const bool noLimit = row.limit.empty();
    if (mPrice == 0 && noLimit && !row.iapLock && !row.NeedWatchAd) return BuildingStatus::Builded;
    // Covers VIP rows without a prerequisite. If the purchase is not owned or the owner is not
    // built, such a row falls through to Locked, because the next test leaves out VIP rows with an
    // empty limit.
    if (row.iapLock && noLimit && IsParkingOwned() && OwnerBuilt()) return BuildingStatus::Builded;
    const bool limitBuilt = !noLimit && GameData::GetBuildingData(row.limit) == BuildingStatus::Builded;
    // With price 500 and a limit that is not built the result is Locked; once the limit is built
    // it is PrepareBuild. With price 0, no VIP lock and no advert, the same step leads straight to
    // Builded.
    if ((noLimit && !row.iapLock) || limitBuilt) {
        if (mPrice != 0 || row.iapLock) return BuildingStatus::PrepareBuild;
        // The price is zero here, so an advert is the only thing left that can hold the building
        // back.
        return row.NeedWatchAd ? BuildingStatus::PrepareBuild : BuildingStatus::Builded;
    }
    return BuildingStatus::Locked;
}

void BuildingLockStatus::UpdateStatus(BuildingStatus status, int price) {
    // Set before the switch, because the PrepareBuild case may call ChangeStatus, which compares
    // against this value. The price is read only in that case, which is why callers changing to
    // Builded can pass -1.
    CurrentStatus = status;
    switch (status) {
        case BuildingStatus::Builded:
            if (isVipLock) {
                Show(mVipLockGo, false);
                Show(mVipUnlockGo, true);
                Show(mNormalUnlockGo, false);
            }
            // A built building never shows its locked look, a VIP one included.
            Show(mLockedGo, false);
            Show(mUnlockGo, true);
            Show(mPrepareGo, false);
            Show(mVideoPrepareGo, false);
            break;
        case BuildingStatus::PrepareBuild: {
            if (isVipLock) {
                // Only the VIP pad: no price, no payment, and not the finished look either.
                Show(mVipLockGo, true);
                Show(mLockedGo, false);
                Show(mPrepareGo, false);
                Show(mUnlockGo, false);
                Show(mVideoPrepareGo, false);
                break;
            }
            Show(mLockedGo, false);
            Show(mUnlockGo, false);
            Show(mVideoPrepareGo, isNeedWatchAd);
            Show(mPrepareGo, !isNeedWatchAd);
            const int used = GameData::GetBuildingUsedMoney(buildingNameStr, price);
            mPrice = price;
            // The subtraction is done in long long so that it cannot overflow. A price of 500 with
            // 120 paid leaves 380; with 520 paid it leaves -20, which counts as covered below.
            mLeftMoney = PaymentChunk::ClampToInt(static_cast<long long>(price) - used);
            mUsedMoney = used;
            ShowPrice();
            // Advert pads are left out: their price may be zero, and they would otherwise open
            // without the advert being watched.
            if (mLeftMoney <= 0 && !isNeedWatchAd) {
                // What was paid went into this unlock: left stored, it would pay for the next level too.
                if (used > 0) GameData::SetBuildingUsedMoney(buildingNameStr, 0);
                // When RealChangeStatus led here, this nested change plays the unlock effect, and
                // the outer call, still holding PrepareBuild, does not play it again.
                ChangeStatus(BuildingStatus::Builded, -1);
            }
            break;
        }
        case BuildingStatus::Locked:
            Show(mVipLockGo, isVipLock);
            Show(mLockedGo, !isVipLock);
            Show(mUnlockGo, false);
            Show(mPrepareGo, false);
            Show(mVideoPrepareGo, false);
            break;
        case BuildingStatus::LimitHide:
            break;
    }
}

void BuildingLockStatus::UpdateStatus() {
    LoadPriceData();
    // A building already at its computed status changes nothing. That ends the chain of
    // announcements, since each real change raises the event that leads back here.
    const BuildingStatus s = GetBuildingStatus();
    if (s != CurrentStatus) ChangeStatus(s, mPrice);
}

void BuildingLockStatus::ChangeStatus(BuildingStatus toStatus, int price) {
    if (toStatus == CurrentStatus) return;
    // Only a factory leaving Locked takes the camera route. One whose pad is paid off is in
    // PrepareBuild by then and changes at once.
    if (Type() == BuildingTypes::Factory && CurrentStatus == BuildingStatus::Locked) {
        // Already queued: the show's callback makes the change.
        if (waitingForShow_) return;
        if (CameraControl* camera = CameraControl::GetCameraControl()) {
            // Compared with the count after the call to tell whether the camera queued the show or
            // ignored it.
            const size_t queuedBefore = camera->PendingBuildShows();
            waitingForShow_ = true;
            // The show may finish after this building is gone, so the callback holds a Ref and
            // checks it instead of capturing this.
            const engine::Ref<BuildingLockStatus> self(this);
            camera->ShowBuildCamera2(
                ShowPoint(),
                [self, toStatus, price] {
                    BuildingLockStatus* building = self.Get();
                    // UnlockNow clears the flag to cancel a queued show, so a callback that finds
                    // it cleared must do nothing.
                    if (building == nullptr || !building->waitingForShow_) return;
                    building->waitingForShow_ = false;
                    if (toStatus != building->CurrentStatus) building->RealChangeStatus(toStatus, price);
                },
                true);
            // A target the running sequence has shown already is ignored with its callback: change now.
            if (camera->PendingBuildShows() > queuedBefore) return;
            waitingForShow_ = false;
        }
    }
    RealChangeStatus(toStatus, price);
}

void BuildingLockStatus::RealChangeStatus(BuildingStatus toStatus, int price) {
    // Builded is final: a change queued before an advert or purchase unlocked the building must not undo it.
    if (!buildingNameStr.empty() && GameData::GetBuildingData(buildingNameStr) == BuildingStatus::Builded)
        toStatus = BuildingStatus::Builded;
    // Stored before the event is raised, because the handlers of other buildings read this status
    // from the saved data.
    if (!buildingNameStr.empty()) GameData::SetBuildingData(buildingNameStr, toStatus, false);
    UpdateStatus(toStatus, price);
    GameData::OnBuildingStatusChange.Raise();
    if (toStatus == BuildingStatus::Builded) PlayUnlockEffect();
}

void BuildingLockStatus::PlayUnlockEffect() {
    switch (Type()) {
        case BuildingTypes::Factory: {
            // The pad is already hidden at this point, but its transform still gives the place and
            // size. The effect is created without a parent, hence the world position and
            // LossyScale.
            const engine::GameObject* pad = mPrepareGo.Get();
            const engine::Transform& at = pad ? pad->transform() : transform();
            if (engine::GameObject* fx = TansyUtils::InstantiateTemplate(PrepareEffect)) {
                fx->transform().SetPosition(at.Position());
                fx->transform().SetLocalScale(at.LossyScale());
            }
            const BuildingName* name = buildingName.Get();
            if (name != nullptr && name->mBuildingName == BuildingNames::WashFactory)
                ShowPointControl::FinishLearning(LearningType::BuildWashFactory);
            break;
        }
        case BuildingTypes::ParkingIn:
        case BuildingTypes::ParkingOut:
            TansyUtils::InstantiateTemplate(ParkingEffect, &gameObject());
            break;
        case BuildingTypes::WorkStation: {
            if (engine::GameObject* fx = TansyUtils::InstantiateTemplate(StationEffect)) {
                fx->transform().SetPositionAndRotation(transform().Position(), transform().Rotation());
            }
            // Back to the scale it had before any bounce, so that one cut short never shrinks it. Flat but
            // not zero: a zero scale would make the pads' and texts' world transforms singular.
            if (!engine::tween::IsTweening(&gameObject())) fullScale_ = transform().LocalScale();
            // Stopped before the scale is set, so that an older bounce does not go on writing over
            // the new start value.
            engine::tween::KillTarget(&gameObject());
            // Only the height is flattened: a station 2 high starts at 0.02 and bounces back to 2,
            // while its width and depth stay as they are.
            transform().SetLocalScale({fullScale_.x, fullScale_.y * FlatHeightScale, fullScale_.z});
            engine::tween::Scale(&gameObject(), fullScale_, 1.0f).SetEase(engine::Ease::OutBounce);
            ShowPointControl::FinishLearning(LearningType::BuildingWashStation);
            break;
        }
        default:
            break;
    }
}

/* PAYMENT */

void BuildingLockStatus::BuyOnce() {
    if (isDiamondLock) {
        BuyOnceDiamond();
    } else {
        BuyOnceMoney();
    }
}

void BuildingLockStatus::BuyOnceMoney() {
    PayOnce(false);
}

void BuildingLockStatus::BuyOnceDiamond() {
    PayOnce(true);
}

void BuildingLockStatus::PayOnce(bool diamonds) {
    // Only a shown buy pad takes money; a tick after the last chunk (or on a VIP or advert building) is not
    // a shortage.
    if (CurrentStatus != BuildingStatus::PrepareBuild || isVipLock || isNeedWatchAd || mLeftMoney <= 0)
        return;
    // Zero means that nothing was paid, so the price text and the stored amount stay as they are.
    if (PaymentChunk::Spend(diamonds, mPrice, mLeftMoney, mUsedMoney, dropMoneyTime, minPrice, ShowPoint()) ==
        0)
        return;
    ShowPrice();
    // Stored after every chunk, so a pad left half paid resumes with the rest: UpdateStatus
    // subtracts this amount from the price.
    GameData::SetBuildingUsedMoney(buildingNameStr, mUsedMoney);
    if (mLeftMoney <= 0) {
        GameData::SetBuildingData(buildingNameStr, BuildingStatus::Builded, true);
        ChangeStatus(BuildingStatus::Builded, -1);
    }
}

/* UNLOCKS */

void BuildingLockStatus::WatchAdToUnlock() {
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr) return;
    // The advert's answer comes through a callback, by which time the building may be gone; the
    // Ref lets it find out.
    const engine::Ref<BuildingLockStatus> self(this);
    ads->ShowIncentivizedAd(
        AdPlacement,
        [self](bool watched) {
            if (!watched) return;
            if (BuildingLockStatus* building = self.Get()) building->UnlockAsPurchased();
        },
        AnalyticsParameters{{"name", buildingNameStr}});
}

void BuildingLockStatus::OnIapStatusChanged() {
    if (!PackUnlocks()) return;
    // A factory waiting for its camera show is already stored as Builded while CurrentStatus still
    // says Locked, so PackUnlocks alone would let it through again.
    if (GameData::GetBuildingData(buildingNameStr) == BuildingStatus::Builded) return;
    UnlockAsPurchased();
}

void BuildingLockStatus::OnBuildingStatusChange() {
    // The space of a shop built just now: an owned parking purchase unlocks it with the shop.
    if (PackUnlocks()) {
        UnlockAsPurchased();
        return;
    }
    UpdateStatus();
}

void BuildingLockStatus::UnlockNow() {
    // May be called before Awake has run, and the name and CurrentStatus are needed below. Set-up
    // can also finish the building by itself, which the next check catches.
    LoadPriceData();
    // The queued show's callback finds nothing waiting and changes nothing.
    waitingForShow_ = false;
    if (CurrentStatus == BuildingStatus::Builded) return;
    if (!buildingNameStr.empty()) GameData::SetBuildingData(buildingNameStr, BuildingStatus::Builded, true);
    RealChangeStatus(BuildingStatus::Builded, -1);
}

void BuildingLockStatus::UnlockAsPurchased() {
    if (CurrentStatus == BuildingStatus::Builded) return;
    // Stored first because ChangeStatus may only queue the change, or return at once when a show
    // is already waiting. In that case the waiting callback may carry PrepareBuild, and
    // RealChangeStatus turns it into Builded because of this stored value.
    if (!buildingNameStr.empty()) GameData::SetBuildingData(buildingNameStr, BuildingStatus::Builded, true);
    ChangeStatus(BuildingStatus::Builded, -1);
}

/* HELPERS */

bool BuildingLockStatus::IsParkingOwned() const {
    const IapManager* iap = IapManager::Instance();
    return iap != nullptr && iap->IsBuyParking();
}

bool BuildingLockStatus::OwnerBuilt() const {
    return ownerNameStr_.empty() || GameData::GetBuildingData(ownerNameStr_) == BuildingStatus::Builded;
}

bool BuildingLockStatus::PackUnlocks() const {
    return isVipLock && CurrentStatus != BuildingStatus::Builded && IsParkingOwned() && OwnerBuilt();
}

BuildingTypes BuildingLockStatus::Type() const {
    const BuildingName* name = buildingName.Get();
    // None until set-up has found the BuildingName; ChangeStatus then skips the camera and no
    // unlock effect plays.
    return name ? name->mBuildType : BuildingTypes::None;
}

engine::GameObject* BuildingLockStatus::ShowPoint() const {
    if (engine::GameObject* point = mMoneyShowPoint.Get()) return point;
    return &gameObject();
}

engine::TextMesh* BuildingLockStatus::PriceText() const {
    return isDiamondLock ? mDiamondText.Get() : mMoneyText.Get();
}

void BuildingLockStatus::ShowPrice() const {
    if (engine::TextMesh* text = PriceText()) text->text = std::to_string(mLeftMoney);
}

void BuildingLockStatus::Reflect(engine::TypeBuilder<BuildingLockStatus>& type) {
    // The strings are the names by which scene data and the console reach the fields, so renaming
    // a member must leave its string alone. The row pointer and the private members are not
    // registered.
    type.Field("mUnlockGo", &BuildingLockStatus::mUnlockGo)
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
}

}  // namespace game
