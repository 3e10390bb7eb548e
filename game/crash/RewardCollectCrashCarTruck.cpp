/*
 * Runs the granted truck's wreck trips. MoveToJunkYard puts the truck at the start of its way in,
 * loads it and drives; once it stands at the drop point, Update unloads until nothing is aboard
 * and then sends it back. IsMovingOut, IsMovingOutStop and IsMovingBack carry the trip's stage
 * between these steps, and built_ holds Update still until the crash ground is open.
 */
#include "game/crash/RewardCollectCrashCarTruck.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "game/cars/CarPath.h"
#include "game/core/GameData.h"
#include "game/core/TansyUtils.h"
#include "game/crash/CrashCarCargo.h"
#include "game/crash/CrashedCar.h"
#include "game/crash/CrashedCarStorage.h"

namespace game {

RewardCollectCrashCarTruck::RewardCollectCrashCarTruck() {
    mRewardCollectTotalTime = 300;
}

void RewardCollectCrashCarTruck::Awake() {
    RewardAutoCollectCar::Awake();
    // The event tells only of changes, so the state that already holds must be read here.
    built_ = CrashCarCargo::CrashGroundBuilt();
    GameData::OnBuildingStatusChange.Connect(this, [this] { built_ = CrashCarCargo::CrashGroundBuilt(); });
}

void RewardCollectCrashCarTruck::Update() {
    if (!built_) return;
    RewardAutoCollectCar::Update();
    // Tried every frame while wrecks remain, so room freed on the pile is soon used. With 3 aboard
    // and room for 2, one stays and the truck waits; the frame that hands it over also starts the
    // way back.
    if (IsWaitingWithCargo()) {
        UnloadCrashCar();
        if (CrashCarCargo::Aboard(mCrashCarList) == 0) MoveBackToBrithPoint(nullptr);
    }
}

bool RewardCollectCrashCarTruck::IsWaitingWithCargo() const {
    return IsMovingOut && IsMovingOutStop && !IsMovingBack && CrashCarCargo::Aboard(mCrashCarList) > 0;
}

void RewardCollectCrashCarTruck::MoveToJunkYard(std::function<void()> moveEndCallback) {
    // A call during a trip is dropped together with its callback, which then never runs.
    if (IsMovingOut) {
        engine::Log::Warning("RewardCollectCrashCarTruck '" + Name() +
                             "': already out; the new trip is dropped");
        return;
    }
    PlaceAtStart(moveInPath.Get());
    PlaySmoke(ArriveSmoke);
    gameObject().SetActive(true);
    IsMovingOut = true;
    // Cleared before the drive starts; an arrival flag left from the last trip would let Update
    // unload on the way in.
    IsMovingOutStop = false;
    IsMovingBack = false;
    CreateCrashCar(TansyUtils::RandomInt(1, MaxCargo));
    DrivePath(moveInPath.Get(), [this, cb = std::move(moveEndCallback)] {
        // Set before the callback, so the callback already finds the truck arrived.
        IsMovingOutStop = true;
        if (cb) cb();
    });
}

void RewardCollectCrashCarTruck::CreateCrashCar(int number) {
    engine::GameObject* mount = mCarParentPointTrans ? mCarParentPointTrans.Get() : &gameObject();
    CrashCarCargo::Load(mCrashCarList, mount, number);
}

void RewardCollectCrashCarTruck::UnloadCrashCar() {
    CrashCarCargo::UnloadWhileRoom(mCrashCarList, crashedCarStorage.Get());
}

void RewardCollectCrashCarTruck::MoveBackToBrithPoint(std::function<void()> moveEndCallback) {
    // One last hand-over comes first, so only wrecks the pile did not take are destroyed below,
    // before the base starts the way back.
    UnloadCrashCar();
    engine::Runtime* rt = engine::Runtime::Current();
    for (const engine::Ref<CrashedCar>& r : mCrashCarList) {
        if (CrashedCar* car = r.Get(); car != nullptr && rt != nullptr) rt->Destroy(&car->gameObject());
    }
    mCrashCarList.clear();
    RewardAutoCollectCar::MoveBackToBrithPoint(std::move(moveEndCallback));
}

void RewardCollectCrashCarTruck::Reflect(engine::TypeBuilder<RewardCollectCrashCarTruck>& type) {
    type.Base<RewardAutoCollectCar>()
        .Field("mRootGo", &RewardCollectCrashCarTruck::mRootGo)
        .Field("mCrashCarList", &RewardCollectCrashCarTruck::mCrashCarList)
        .Field("crashedCarStorage", &RewardCollectCrashCarTruck::crashedCarStorage);
}

}  // namespace game
