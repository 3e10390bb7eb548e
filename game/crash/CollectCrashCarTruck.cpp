/*
 * Runs the tow truck's round trip on three flags from the base class: IsMovingOut, IsMovingOutStop
 * and IsMovingBack. Update advances the timer and starts a trip through MoveOut; once the truck
 * stands at the drop point, Update passes wrecks to the pile frame by frame until none is left,
 * then calls MoveBackToCollect. The callbacks given to DrivePath switch the flags on arrival and
 * on return. IsMovingOut stays true for the whole round trip, so it is the flag that blocks a
 * second one.
 */
#include "game/crash/CollectCrashCarTruck.h"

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

void CollectCrashCarTruck::Awake() {
    AutoCollectCar::Awake();
    ShowRoot(false);
    // Read here as well as in the handler, so that built_ is right before any change is signalled.
    built_ = CrashCarCargo::CrashGroundBuilt();
    GameData::OnBuildingStatusChange.Connect(this, [this] { built_ = CrashCarCargo::CrashGroundBuilt(); });
}

void CollectCrashCarTruck::Start() {
    if (CanStartTrip()) {
        MoveOut(nullptr);
        tempTime = 0;
    }
}

bool CollectCrashCarTruck::CanStartTrip() const {
    const CrashedCarStorage* pile = crashedCarStorage.Get();
    // The timer test is strict: with an interval of 5, a timer at exactly 5 still waits, while the
    // initial 999 passes at once.
    return built_ && !IsMovingOut && tempTime > createCarIntervalTime && pile != nullptr &&
           pile->GetEmptyCount() > 0;
}

void CollectCrashCarTruck::Update() {
    // Without the building the timer stands still too, and a truck waiting at the drop point keeps
    // its cargo.
    if (!built_) return;
    const engine::Runtime* rt = engine::Runtime::Current();
    tempTime += rt ? rt->clock().DeltaTime() : 0.0f;
    if (IsWaitingWithCargo()) {
        UnloadCrashCar();
        // Counted after unloading, so the truck leaves in the same frame as its last wreck. The
        // timer is reset on return, which makes the pause run from then and not from the
        // departure.
        if (CrashCarCargo::Aboard(mCrashCarList) == 0) MoveBackToCollect([this] { tempTime = 0; });
        return;
    }
    if (CanStartTrip()) {
        MoveOut(nullptr);
        tempTime = 0;
    }
}

bool CollectCrashCarTruck::IsWaitingWithCargo() const {
    // The flags by phase, in the order IsMovingOut, IsMovingOutStop, IsMovingBack: driving in is
    // true, false, false; waiting is true, true, false; leaving is true, false, true.
    return IsMovingOut && IsMovingOutStop && !IsMovingBack && CrashCarCargo::Aboard(mCrashCarList) > 0;
}

std::vector<CrashedCar*> CollectCrashCarTruck::Cargo() const {
    std::vector<CrashedCar*> cars;
    for (const engine::Ref<CrashedCar>& r : mCrashCarList)
        if (CrashedCar* car = r.Get()) cars.push_back(car);
    return cars;
}

void CollectCrashCarTruck::MoveOut(std::function<void()> moveEndCallback) {
    if (IsMovingOut) {
        engine::Log::Warning("CollectCrashCarTruck '" + Name() + "': already out; the new trip is dropped");
        return;
    }
    // Placed before it is shown, so that the model does not appear where the last trip ended.
    PlaceAtStart(moveInPath.Get());
    PlaySmoke(ArriveSmoke);
    ShowRoot(true);
    IsMovingOut = true;
    IsMovingOutStop = false;
    IsMovingBack = false;
    CreateCrashCar(CargoSize());
    DrivePath(moveInPath.Get(), [this, cb = std::move(moveEndCallback)] {
        IsMovingOutStop = true;
        if (cb) cb();
        OnArrived();
    });
}

void CollectCrashCarTruck::CreateCrashCar(int number) {
    engine::GameObject* mount = mCarParentPointTrans ? mCarParentPointTrans.Get() : &gameObject();
    CrashCarCargo::Load(mCrashCarList, mount, number);
}

void CollectCrashCarTruck::UnloadCrashCar() {
    CrashCarCargo::UnloadWhileRoom(mCrashCarList, crashedCarStorage.Get());
}

void CollectCrashCarTruck::MoveBackToCollect(std::function<void()> moveEndCallback) {
    IsMovingOutStop = false;
    IsMovingBack = true;
    // After the wait in Update the list is already empty and this does nothing; it matters when a
    // caller sends the truck away early.
    UnloadCrashCar();
    DropLeftovers();
    DrivePath(moveOutPath.Get(), [this, cb = std::move(moveEndCallback)] {
        // The callback runs while IsMovingOut is still true, so a MoveOut called from inside it is
        // dropped. It also means tempTime is already 0 when the truck becomes idle.
        if (cb) cb();
        IsMovingOut = false;
        IsMovingBack = false;
        OnReturned();
    });
}

void CollectCrashCarTruck::DropLeftovers() {
    engine::Runtime* rt = engine::Runtime::Current();
    for (const engine::Ref<CrashedCar>& r : mCrashCarList) {
        CrashedCar* car = r.Get();
        if (car == nullptr) continue;
        engine::Log::Warning("CollectCrashCarTruck '" + Name() + "': the wreck '" + car->gameObject().Name() +
                             "' found no room and leaves with the truck");
        if (rt != nullptr) rt->Destroy(&car->gameObject());
    }
    mCrashCarList.clear();
}

void CollectCrashCarTruck::OnReturned() {
    PlaySmoke(LeaveSmoke);
    ShowRoot(false);
}

void CollectCrashCarTruck::MoveToJunkYard(std::function<void()> moveEndCallback) {
    MoveOut(std::move(moveEndCallback));
}

void CollectCrashCarTruck::MoveBackToBrithPoint(std::function<void()> moveEndCallback) {
    MoveBackToCollect(std::move(moveEndCallback));
}

void CollectCrashCarTruck::ShowRoot(bool visible) {
    TansyUtils::SetActive(mRootGo.Get(), visible);
}

void CollectCrashCarTruck::Reflect(engine::TypeBuilder<CollectCrashCarTruck>& type) {
    type.Base<AutoCollectCar>()
        .Field("mRootGo", &CollectCrashCarTruck::mRootGo)
        .Field("mCrashCarList", &CollectCrashCarTruck::mCrashCarList)
        .Field("crashedCarStorage", &CollectCrashCarTruck::crashedCarStorage)
        .Field("createCarIntervalTime", &CollectCrashCarTruck::createCarIntervalTime)
        .Field("tempTime", &CollectCrashCarTruck::tempTime);
}

}  // namespace game
