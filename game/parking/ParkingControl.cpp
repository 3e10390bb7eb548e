/*
 * Runs a lot of CarItem objects: it takes cars in, sends them out, sells them and keeps them in a
 * stored record. A car driving in is in arriving_, a parked one in mAllCarItems and one driving
 * out in leaving_, while CurrentCount and tempMovingCount follow those lists and give the free
 * room. Drives end in callbacks, which hold Refs because the lot or the car may be destroyed
 * meanwhile. The stored cars are restored once, on the first call that needs them or shortly after
 * Start, and nothing is saved before that.
 */
#include "game/parking/ParkingControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "game/buildings/BuildingLockStatus.h"
#include "game/buildings/BuildingName.h"
#include "game/cars/CarItem.h"
#include "game/cars/CarPath.h"
#include "game/cars/PreparedCarControl.h"
#include "game/cars/TestCarMove.h"
#include "game/core/DataManager.h"
#include "game/core/GameData.h"
#include "game/core/PrefKeys.h"
#include "game/core/PrefValues.h"
#include "game/core/TansyUtils.h"
#include "game/currency/MoneySpawn.h"
#include "game/parking/LotSpaces.h"
#include "game/parking/StoredCar.h"
#include "game/tasks/ShowPointControl.h"
#include "game/vehicles/JoystickControl.h"
#include "game/vehicles/TruckTrailer.h"

namespace game {

namespace {

constexpr const char* SellTaskEvent = "Sell";

}  // namespace

/* SET-UP */

void ParkingControl::InitReal() {
    engine::GameObject* root = parkingPointRoot.Get();
    if (root == nullptr) {
        // The fallback is written back to the field, so parkingPointRoot names the object actually
        // searched from here on.
        root = &gameObject();
        parkingPointRoot = root;
    }
    buildingLockStatusList = LotSpaces::Collect(*root);
    // Buying a space changes a building status, which is how the capacity grows while the game
    // runs.
    GameData::OnBuildingStatusChange.Connect(this, [this] { SetStorageStatus(); });
    RecordKey();
}

const std::string& ParkingControl::RecordKey() {
    // A key set beforehand is used as it is; otherwise the derived one is cached, so later reads
    // and writes use the same record even if the lot is moved in the hierarchy.
    if (!buildingName.empty()) return buildingName;
    buildingName = LotSpaces::RecordKey(gameObject(), IsInParking, "ParkingControl");
    return buildingName;
}

void ParkingControl::Start() {
    JoystickControl::Resolve(joystickControl);
    SetStorageStatus();
    // Does nothing if an earlier call, such as EnterTheParking or HasRoom, has already restored
    // the cars.
    TansyUtils::DelayAction([this] { EnsureLoaded(); }, LoadDelay, this);
}

void ParkingControl::SetStorageStatus() {
    // The list of spaces is gathered in InitReal, so initialisation has to come before the routes
    // are worked out.
    Init();
    mAllParkingPath = LotSpaces::UsableRoutes(buildingLockStatusList, "ParkingControl '" + RecordKey() + "'");
    // Parked cars are not touched when spaces are lost, so the free count can go below zero: 3
    // parked cars and 2 usable spaces give -1. Tests for room therefore compare with <= 0 or > 0,
    // not with equality.
    MaxCapacity = static_cast<int>(mAllParkingPath.size());
    CountsChanged();
}

PreparedCarControl* ParkingControl::Catalogue() {
    if (PreparedCarControl* c = preparedCarControl.Get()) return c;
    preparedCarControl = PreparedCarControl::Instance();
    return preparedCarControl.Get();
}

/* COUNTS */

int ParkingControl::GetEmptyCount() const {
    // Cars on the move take room as well: 4 spaces with 2 parked cars and 1 moving leave 1.
    return MaxCapacity - CurrentCount - tempMovingCount;
}

void ParkingControl::CountsChanged() {
    // EmptyCount is a stored copy of the computed value and is refreshed before the event, so
    // listeners that read it see the new number.
    EmptyCount = GetEmptyCount();
    OnStorageCountChange.Raise();
}

CarPath* ParkingControl::GetEmptyStopPoint() const {
    for (const auto& ref : mAllParkingPath) {
        CarPath* route = ref.Get();
        if (route == nullptr) continue;
        // Occupancy is read from the hierarchy and not from the counts: a route is taken while a
        // CarBase sits anywhere below it. Cars must therefore stay parented under their route for
        // as long as they use the space.
        if (route->gameObject().GetComponentInChildren<CarBase>(false) == nullptr) return route;
    }
    return nullptr;
}

CarPath* ParkingControl::FreeSpace(int spaceNumber) const {
    // Number 0, which SpaceNumberOf gives for a car on no space, ends here as none, as does a
    // number beyond the spaces now usable.
    if (spaceNumber < 1 || spaceNumber > static_cast<int>(mAllParkingPath.size())) return nullptr;
    CarPath* route = mAllParkingPath[static_cast<size_t>(spaceNumber - 1)].Get();
    if (route == nullptr || route->gameObject().GetComponentInChildren<CarBase>(false) != nullptr)
        return nullptr;
    return route;
}

int ParkingControl::SpaceNumberOf(const CarItem& car) const {
    return LotSpaces::NumberOf(car.gameObject(), mAllParkingPath);
}

std::vector<CarItem*> ParkingControl::ParkedCars() const {
    std::vector<CarItem*> out;
    for (const auto& ref : mAllCarItems) {
        if (CarItem* car = ref.Get()) out.push_back(car);
    }
    return out;
}

std::vector<CarItem*> ParkingControl::ArrivingCars() const {
    std::vector<CarItem*> out;
    for (const auto& ref : arriving_) {
        if (CarItem* car = ref.Get()) out.push_back(car);
    }
    return out;
}

engine::GameObject* ParkingControl::SpaceOf(const CarItem* car) const {
    return car != nullptr ? LotSpaces::SpaceOf(car->gameObject(), mAllParkingPath) : nullptr;
}

// Places the car without a drive and adds it to the list and the count together. It neither saves
// nor raises the event; that is left to the caller, so LoadData can park many cars in a row.
void ParkingControl::Park(CarItem* car, CarPath* route) {
    // The parent is set first because the position and rotation below are local to the route.
    car->gameObject().SetParent(&route->gameObject(), false);
    car->IsInTruck = false;
    car->IsMoving = false;
    car->currentParkingTrigger = this;
    car->IsWaitingForTransfer = !IsInParking;
    car->transform().SetLocalPosition(route->GetEndPointPos());
    car->transform().SetLocalRotation(LotSpaces::ParkedRotation(*route));
    ++CurrentCount;
    mAllCarItems.emplace_back(car);
}

bool ParkingControl::PlaceParked(CarItem* car) {
    if (car == nullptr) return false;
    // The stored cars go first, so that they get their own spaces back before a new car can take
    // one.
    EnsureLoaded();
    CarPath* route = GetEmptyStopPoint();
    // Both tests are needed: MoveIn reserves room in the count for a car that is not yet under any
    // route, so a space can look empty and still be promised.
    if (route == nullptr || GetEmptyCount() <= 0) return false;
    // A drive still under way is stopped before the car is put in its place.
    if (TestCarMove* mover = car->testCarMove.Get()) mover->StopMove();
    Park(car, route);
    CountsChanged();
    SaveData();
    return true;
}

void ParkingControl::Update() {
    // A car destroyed on its way in or out would hold its promised space for good.
    bool changed = false;
    bool recorded = false;  // a car the record holds is gone
    for (auto* list : {&arriving_, &leaving_}) {
        const size_t before = list->size();
        std::erase_if(*list, [](const engine::Ref<CarItem>& car) { return car.Get() == nullptr; });
        const int lost = static_cast<int>(before - list->size());
        if (lost > 0) {
            // Each lost car gives back the one place it held: 3 moving with 2 destroyed leaves 1.
            // The clamp keeps the count from going below zero.
            tempMovingCount = std::max(0, tempMovingCount - lost);
            changed = true;
            // Cars driving out were dropped from the record when they left, so only the loss of an
            // arriving one calls for a save.
            recorded = recorded || list == &arriving_;
        }
    }
    const size_t parked = mAllCarItems.size();
    std::erase_if(mAllCarItems, [](const engine::Ref<CarItem>& car) { return car.Get() == nullptr; });
    if (mAllCarItems.size() != parked) {
        engine::Log::Warning("ParkingControl '" + RecordKey() + "': a parked car was destroyed; forgotten");
        CurrentCount = std::max(0, CurrentCount - static_cast<int>(parked - mAllCarItems.size()));
        changed = true;
        recorded = true;
    }
    if (recorded) SaveData();
    if (changed) CountsChanged();
}

/* CARS */

void ParkingControl::EnterTheParking(CarItem* car) {
    if (car == nullptr) return;
    EnsureLoaded();
    CarPath* route = GetEmptyStopPoint();
    if (route == nullptr) {
        engine::Log::Info("Enter The Parking Failed");
        return;
    }
    // The count and arriving_ go up together. Either Arrived or Update takes both down again,
    // depending on whether the car gets there or is destroyed first.
    ++tempMovingCount;
    const engine::Ref<CarItem> carRef(car);
    arriving_.push_back(carRef);
    EmptyCount = GetEmptyCount();
    // Promised to this lot from now on: kept in its record, so a game that ends on the way finds the car
    // parked here (whoever held it before drops it in this same frame).
    SaveData();
    const engine::Ref<ParkingControl> self(this);
    const engine::Ref<CarPath> routeRef(route);
    car->MoveToStopPoint(route, [self, carRef, routeRef] {
        if (ParkingControl* lot = self.Get()) lot->Arrived(carRef, routeRef);
    });
}

void ParkingControl::Arrived(const engine::Ref<CarItem>& carRef, const engine::Ref<CarPath>& routeRef) {
    const auto it = std::find(arriving_.begin(), arriving_.end(), carRef);
    // A car no longer in arriving_ has been settled already, so its place must not be given back a
    // second time.
    if (it == arriving_.end()) return;
    arriving_.erase(it);
    // The car passes from the moving count to the parked one, which leaves the room unchanged:
    // with 4 spaces, 2 parked and 1 moving, it becomes 3 parked and 0 moving, and 1 is free both
    // before and after.
    tempMovingCount = std::max(0, tempMovingCount - 1);
    CarItem* car = carRef.Get();
    if (car == nullptr) {
        CountsChanged();
        return;
    }
    car->IsInTruck = false;
    car->currentParkingTrigger = this;
    car->IsWaitingForTransfer = !IsInParking;
    // The world pose is kept here, unlike in Park, since the car has already driven to its place.
    if (CarPath* route = routeRef.Get()) car->gameObject().SetParent(&route->gameObject(), true);
    ++CurrentCount;
    mAllCarItems.push_back(carRef);
    CountsChanged();
    SaveData();
}

CarItem* ParkingControl::NextLeavingCar() {
    EnsureLoaded();
    // Skips destroyed cars just as LeaveTheParking does, so both settle on the same car; this one
    // leaves the list as it is.
    for (const auto& ref : mAllCarItems) {
        if (CarItem* car = ref.Get()) return car;
    }
    return nullptr;
}

// A car driving out is not held any more, although it still counts in tempMovingCount until its
// drive ends.
bool ParkingControl::Holds(const CarItem* car) const {
    if (car == nullptr) return false;
    const auto is = [car](const engine::Ref<CarItem>& r) { return r.Get() == car; };
    return std::any_of(mAllCarItems.begin(), mAllCarItems.end(), is) ||
           std::any_of(arriving_.begin(), arriving_.end(), is);
}

bool ParkingControl::HasRoom() {
    EnsureLoaded();
    return GetEmptyStopPoint() != nullptr && GetEmptyCount() > 0;
}

void ParkingControl::LeaveTheParking(CarPath* carPath, std::function<void(CarItem*)> callback) {
    EnsureLoaded();
    CarItem* car = nullptr;
    // References to destroyed cars at the front are dropped on the way to the oldest living one.
    while (!mAllCarItems.empty() && car == nullptr) {
        car = mAllCarItems.front().Get();
        mAllCarItems.erase(mAllCarItems.begin());
    }
    if (car == nullptr) return;
    car->currentParkingTrigger = nullptr;
    CurrentCount = std::max(0, CurrentCount - 1);
    // The place stays taken during the drive out: the car moves from CurrentCount to
    // tempMovingCount, so the free count rises only when the callback below runs.
    ++tempMovingCount;
    const engine::Ref<CarItem> carRef(car);
    leaving_.push_back(carRef);
    EmptyCount = GetEmptyCount();
    // The record is written without the car as it sets off, so a restart during the drive does not
    // bring it back here.
    SaveData();
    const engine::Ref<ParkingControl> self(this);
    car->MoveToStopPoint(carPath, [self, carRef, done = std::move(callback)] {
        ParkingControl* lot = self.Get();
        CarItem* left = carRef.Get();
        if (lot != nullptr) {
            const auto it = std::find(lot->leaving_.begin(), lot->leaving_.end(), carRef);
            // If Update has already removed the entry, the count was lowered there and is left
            // alone here.
            if (it != lot->leaving_.end()) {
                lot->leaving_.erase(it);
                lot->tempMovingCount = std::max(0, lot->tempMovingCount - 1);
            }
        }
        if (left != nullptr) {
            // Taken by a station now: truck touches leave it alone.
            left->IsInTruck = true;
            left->IsWaitingForTransfer = true;
            // Detached before the callback, so that whoever receives the car can give it a new
            // parent. The handover also happens when the lot itself is gone.
            left->gameObject().SetParent(nullptr, true);
            if (done) done(left);
        }
        // Raised after the handover, so listeners offered the free place find the car already with
        // its new holder.
        if (lot != nullptr) lot->CountsChanged();
    });
}

void ParkingControl::MoveIn(TruckTrailer* trailer) {
    if (trailer == nullptr) return;
    // Reserves a place while the car climbs off, when it is in neither arriving_ nor the record.
    // The callback gives the reservation back before EnterTheParking takes its own, so the count
    // goes from 1 to 0 and back to 1 and the car is not counted twice.
    ++tempMovingCount;
    EmptyCount = GetEmptyCount();
    const engine::Ref<ParkingControl> self(this);
    const engine::Ref<TruckTrailer> trailerRef(trailer);
    trailer->GetOffTruck(needCarStatus, [self, trailerRef](CarItem* car) {
        ParkingControl* lot = self.Get();
        if (lot == nullptr) return;
        lot->tempMovingCount = std::max(0, lot->tempMovingCount - 1);
        lot->EmptyCount = lot->GetEmptyCount();
        // No car came off the trailer; giving back the reservation was all there was to do.
        if (car == nullptr) return;
        if (lot->GetEmptyStopPoint() != nullptr) {
            lot->EnterTheParking(car);
            return;
        }
        // The space went meanwhile (a space locked again, a car put there by hand): back onto the trailer
        // rather than left standing where it climbed off.
        engine::Log::Info("Enter The Parking Failed");
        if (TruckTrailer* t = trailerRef.Get()) t->GetOnTruck(car);
    });
}

CarBase* ParkingControl::GetRandomSellCar(const std::vector<engine::Ref<CarBase>>& used) {
    std::vector<CarItem*> free;
    // Only cars that have arrived are candidates. The list of free ones is built first, so one
    // draw is enough and each has its own slot in it.
    for (CarItem* car : ParkedCars()) {
        const bool taken = std::any_of(used.begin(), used.end(),
                                       [car](const engine::Ref<CarBase>& u) { return u.Get() == car; });
        if (!taken) free.push_back(car);
    }
    if (free.empty()) return nullptr;
    return free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
}

// Removes a parked car from the list and the count together and tells whether it was there; a car
// still driving in is not found. Saving and raising the event are left to the caller.
bool ParkingControl::Forget(CarItem* car) {
    const auto it = std::find_if(mAllCarItems.begin(), mAllCarItems.end(),
                                 [car](const engine::Ref<CarItem>& r) { return r.Get() == car; });
    if (it == mAllCarItems.end()) return false;
    mAllCarItems.erase(it);
    CurrentCount = std::max(0, CurrentCount - 1);
    return true;
}

void ParkingControl::RemoveOnly(CarItem* car) {
    if (car == nullptr) return;
    EnsureLoaded();
    if (!Forget(car)) return;
    // Cleared only while it still points here, so that a lot that has taken the car in the
    // meantime keeps its claim.
    if (car->currentParkingTrigger.Get() == this) car->currentParkingTrigger = nullptr;
    SaveData();
    CountsChanged();
}

void ParkingControl::SoldTheCar(CarItem* car, CarPath* carPath, bool isBigBuyer) {
    if (car == nullptr) return;
    EnsureLoaded();
    // Forgetting the car first makes a sale happen once: a second call for the same car stops here
    // and pays nothing. The place is free at once, because a sold car is not added to
    // tempMovingCount.
    if (!Forget(car)) {
        engine::Log::Warning("ParkingControl '" + RecordKey() + "': '" + car->Name() +
                             "' is not parked here and is not sold");
        return;
    }
    SaveData();
    car->currentParkingTrigger = nullptr;
    // Taken before the car drives off, since both payments drop where it was parked.
    const engine::Vec3 where = car->transform().Position();

    int money = car->GetCarPrice();
    const int step = PrefValues::ReadInt(PrefKeys::LearningType, 1, 0, 1 << 20);
    // In the tutorial's sell step the fixed price replaces the car's own, and a big buyer's share
    // is then worked out from it.
    if (step == static_cast<int>(LearningType::GoToSold)) money = TutorialSalePrice;
    ShowPointControl::FinishLearning(LearningType::GoToSold);
    GameData::FireTaskEvent(SellTaskEvent);
    MoneySpawn::SpawnMoney(money, where, false);
    if (isBigBuyer) {
        // Rounded down to whole money: a sale of 535 adds 133, from 133.75. The amount and place
        // are copied into the delayed call, which therefore does not need the car.
        const int extra = static_cast<int>(std::trunc(BigBuyerShare * static_cast<float>(money)));
        TansyUtils::DelayAction([extra, where] { MoneySpawn::SpawnMoney(extra, where, true); }, BigBuyerDelay,
                                this);
    }
    CountsChanged();

    const engine::Ref<CarItem> carRef(car);
    // Holds only the car and not the lot, so the car is destroyed at the end of its drive even if
    // the lot has gone by then.
    car->MoveToStopPoint(carPath, [carRef] {
        CarItem* sold = carRef.Get();
        engine::Runtime* rt = engine::Runtime::Current();
        if (sold != nullptr && rt != nullptr) rt->Destroy(&sold->gameObject());
    });
}

/* RECORDS */

void ParkingControl::EnsureLoaded() {
    if (!loaded_) LoadData();
}

void ParkingControl::LoadData() {
    if (loaded_) return;
    // Set before the work starts, so a call back into EnsureLoaded during the restore returns at
    // once instead of loading again.
    loaded_ = true;
    Init();
    const std::string& key = RecordKey();
    storageDataEntity = DataManager::LoadData<StorageDataEntity>(key);
    // A new lot gets its record on its first change; writing an empty one now could only replace something.
    storageDataEntity.id = key;
    Catalogue();
    size_t index = 0;
    // Cars that were driving in when the game ended are parked as if they had arrived.
    for (const CarData& entry : storageDataEntity.CarData) {
        // Counted before any entry is skipped, so the number in the log is the entry's place in
        // the record, starting from 1.
        ++index;
        const std::string where = "ParkingControl '" + key + "': stored car " + std::to_string(index) +
                                  " ('" + entry.carName + "')";
        if (const std::string problem = StoredCar::Problem(entry); !problem.empty()) {
            engine::Log::Error(where + " is not restored: " + problem);
            continue;
        }
        // Back in the space it stood in, when that one is still usable and free; else the first free one.
        CarPath* route = FreeSpace(entry.space);
        // Each car is parked before the next entry is read, so later entries see its space as
        // taken. With 3 free spaces and entries for 2, 2 and 0, the first gets 2, the second falls
        // back to 1 and the third to 3.
        if (route == nullptr) route = GetEmptyStopPoint();
        if (route == nullptr) {
            engine::Log::Error(where + " is not restored: no free space left");
            continue;
        }
        if (CarItem* car = StoredCar::Make(entry, &route->gameObject(), where)) Park(car, route);
    }
    EmptyCount = GetEmptyCount();
}

void ParkingControl::SaveData() {
    // Until the stored cars are back, the list is not the lot: saving it would drop them.
    if (!loaded_) return;
    storageDataEntity.id = RecordKey();
    storageDataEntity.CarData.clear();
    // Written in arrival order and restored in the same order, so the car that has waited longest
    // is still the first to leave after a restart.
    for (const auto& ref : mAllCarItems) {
        const CarItem* car = ref.Get();
        if (car == nullptr) {
            engine::Log::Warning("carItem is null");
            continue;
        }
        storageDataEntity.CarData.push_back(StoredCar::Entry(*car));
        // Read from the car's parent route; 0 when it is under none, and LoadData then uses the
        // first free space.
        storageDataEntity.CarData.back().space = SpaceNumberOf(*car);
    }
    // Arriving cars come after the parked ones, as they would have joined the list later. Cars
    // driving out are left out, because the lot has given them up.
    for (const auto& ref : arriving_) {
        if (const CarItem* car = ref.Get()) {
            storageDataEntity.CarData.push_back(StoredCar::Entry(*car));
            storageDataEntity.CarData.back().space = SpaceNumberOf(*car);
        }
    }
    // No commit of its own: a car handed over in this frame leaves its last place in the same commit.
    storageDataEntity.Store();
}

void ParkingControl::Reflect(engine::TypeBuilder<ParkingControl>& type) {
    // The strings are the names scene data and the console use, so renaming a member in C++ must
    // leave its string alone. The moving lists and loaded_ are not exposed, as they only have
    // meaning while the game runs.
    type.Base<StorageBase>()
        .Field("parkingPointRoot", &ParkingControl::parkingPointRoot)
        .Field("mAllParkingPath", &ParkingControl::mAllParkingPath)
        .Field("mAllCarItems", &ParkingControl::mAllCarItems)
        .Field("joystickControl", &ParkingControl::joystickControl)
        .Field("IsInParking", &ParkingControl::IsInParking)
        .Field("needCarStatus", &ParkingControl::needCarStatus)
        .Field("buildingLockStatusList", &ParkingControl::buildingLockStatusList)
        .Field("preparedCarControl", &ParkingControl::preparedCarControl)
        .Field("buildingName", &ParkingControl::buildingName);
}

}  // namespace game
