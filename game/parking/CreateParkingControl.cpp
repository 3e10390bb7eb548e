/*
 * Keeps the finished factory cars of one lot: takes them in, sends them on, sells them for
 * diamonds and stores them between games. A car driving in is listed in arriving_, then in
 * mAllCreatedCars, and in leaving_ when it is sent on; CurrentCount counts the parked ones and
 * tempMovingCount those under way. Whether a space is free is read from the scene hierarchy, not
 * from these lists. The stored record must be loaded before the lot is judged or changed, so
 * HasRoom and the operations that add or remove cars call EnsureLoaded first, and changes end in
 * SaveData and CountsChanged.
 */
#include "game/parking/CreateParkingControl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "game/buildings/BuildingLockStatus.h"
#include "game/buildings/BuildingName.h"
#include "game/cars/CarPath.h"
#include "game/cars/TestCarMove.h"
#include "game/core/DataManager.h"
#include "game/core/GameData.h"
#include "game/core/TansyUtils.h"
#include "game/currency/DiamondSpawn.h"
#include "game/factory/CreatedCar.h"
#include "game/parking/LotSpaces.h"
#include "game/tasks/ShowPointControl.h"

namespace game {

namespace {

// Task event fired by SoldTheCar, once for each car sold.
constexpr const char* FactoryCarSellTaskEvent = "Sell";

// Removes the references whose car no longer exists and reports through `count` how many went, so
// that Update can correct its counters by the same number.
template <class List>
void DropDestroyed(List& list, int& count) {
    const size_t before = list.size();
    std::erase_if(list, [](const engine::Ref<CreatedCar>& car) { return car.Get() == nullptr; });
    count = static_cast<int>(before - list.size());
}

}  // namespace

/* SET-UP */

std::string CreateParkingControl::BodyName() {
    // Takes what follows the last slash: "A/B/Body" gives "Body". Without a slash find_last_of
    // returns npos, and npos + 1 wraps to 0, so the whole path is the name.
    const std::string path = CreatedCar::BodyResourcePath;
    return path.substr(path.find_last_of('/') + 1);
}

// Without a root set in the scene data the lot's own object serves as root, and is stored as such.
// The connection makes the lot work out its usable routes again whenever a building's status
// changes.
void CreateParkingControl::InitReal() {
    engine::GameObject* root = parkingPointRoot.Get();
    if (root == nullptr) {
        root = &gameObject();
        parkingPointRoot = root;
    }
    buildingLockStatusList = LotSpaces::Collect(*root);
    GameData::OnBuildingStatusChange.Connect(this, [this] { SetStorageStatus(); });
    RecordKey();
}

// Settles the key on the first call and keeps it in buildingName; a name already set there wins.
// The stored cars are found by this key, so another key means another record.
const std::string& CreateParkingControl::RecordKey() {
    if (!buildingName.empty()) return buildingName;
    buildingName = LotSpaces::RecordKey(gameObject(), IsInParking, "CreateParkingControl");
    return buildingName;
}

// The routes are worked out at once, the stored cars only after LoadDelay. An operation that needs
// them sooner loads them through EnsureLoaded, and the delayed call then does nothing.
void CreateParkingControl::Start() {
    SetStorageStatus();
    TansyUtils::DelayAction([this] { EnsureLoaded(); }, LoadDelay, this);
}

// Capacity is the number of usable routes: five routes give a MaxCapacity of 5. The list is also
// what space numbers refer to, so Init has to run first to collect the lock statuses it is built
// from.
void CreateParkingControl::SetStorageStatus() {
    Init();
    mAllParkingPath =
        LotSpaces::UsableRoutes(buildingLockStatusList, "CreateParkingControl '" + RecordKey() + "'");
    MaxCapacity = static_cast<int>(mAllParkingPath.size());
    CountsChanged();
}

/* COUNTS AND SPACES */

void CreateParkingControl::CountsChanged() {
    // Refreshed before the event is raised, so listeners that read EmptyCount see the new value.
    EmptyCount = GetEmptyCount();
    OnStorageCountChange.Raise();
}

// Returns the first route in list order with no CarBase beneath its object. HasRoom, PlaceParked
// and EnterTheParking ask for GetEmptyCount() > 0 as well, because a car still under way need not
// be beneath a route yet.
CarPath* CreateParkingControl::GetEmptyStopPoint() const {
    for (const auto& ref : mAllParkingPath) {
        CarPath* route = ref.Get();
        if (route != nullptr && route->gameObject().GetComponentInChildren<CarBase>(false) == nullptr)
            return route;
    }
    return nullptr;
}

// Space numbers start at 1, so number 3 is index 2; with four routes, 0 and 5 both give null. A
// taken space gives null too, and LoadData then looks for another one.
CarPath* CreateParkingControl::FreeSpace(int spaceNumber) const {
    if (spaceNumber < 1 || spaceNumber > static_cast<int>(mAllParkingPath.size())) return nullptr;
    CarPath* route = mAllParkingPath[static_cast<size_t>(spaceNumber - 1)].Get();
    if (route == nullptr || route->gameObject().GetComponentInChildren<CarBase>(false) != nullptr)
        return nullptr;
    return route;
}

int CreateParkingControl::SpaceNumberOf(const CreatedCar& car) const {
    return LotSpaces::NumberOf(car.gameObject(), mAllParkingPath);
}

engine::GameObject* CreateParkingControl::SpaceOf(const CreatedCar* car) const {
    return car != nullptr ? LotSpaces::SpaceOf(car->gameObject(), mAllParkingPath) : nullptr;
}

// Returns the cars in the order they were parked and passes over references whose car is gone, so
// the result can be shorter than the list.
std::vector<CreatedCar*> CreateParkingControl::ParkedCars() const {
    std::vector<CreatedCar*> out;
    for (const auto& ref : mAllCreatedCars) {
        if (CreatedCar* car = ref.Get()) out.push_back(car);
    }
    return out;
}

std::vector<CreatedCar*> CreateParkingControl::ArrivingCars() const {
    std::vector<CreatedCar*> out;
    for (const auto& ref : arriving_) {
        if (CreatedCar* car = ref.Get()) out.push_back(car);
    }
    return out;
}

// Looks at parked and arriving cars only. A car in leaving_ no longer counts as held.
bool CreateParkingControl::Holds(const CreatedCar* car) const {
    if (car == nullptr) return false;
    const auto is = [car](const engine::Ref<CreatedCar>& r) { return r.Get() == car; };
    return std::any_of(mAllCreatedCars.begin(), mAllCreatedCars.end(), is) ||
           std::any_of(arriving_.begin(), arriving_.end(), is);
}

// Loads first, since a lot whose stored cars are not back yet would look emptier than it is.
bool CreateParkingControl::HasRoom() {
    EnsureLoaded();
    return GetEmptyStopPoint() != nullptr && GetEmptyCount() > 0;
}

const engine::Transform& CreateParkingControl::DiamondRoot() const {
    if (const engine::GameObject* root = mDiamondRootTrans.Get()) return root->transform();
    return transform();
}

void CreateParkingControl::Update() {
    // A car destroyed on its way in or out would hold its promised space for good.
    int lostArriving = 0;
    int lostLeaving = 0;
    int lostParked = 0;
    DropDestroyed(arriving_, lostArriving);
    DropDestroyed(leaving_, lostLeaving);
    DropDestroyed(mAllCreatedCars, lostParked);
    // In an ordinary frame nothing was lost, and neither the record nor the listeners are touched.
    if (lostArriving + lostLeaving + lostParked == 0) return;
    // Cars lost on the way in and out share one counter: with tempMovingCount 3, one lost arriving
    // and one lost leaving leave 1. The clamp keeps it from going below zero.
    tempMovingCount = std::max(0, tempMovingCount - lostArriving - lostLeaving);
    if (lostParked > 0) {
        engine::Log::Warning("CreateParkingControl '" + RecordKey() +
                             "': a parked car was destroyed; forgotten");
        CurrentCount = std::max(0, CurrentCount - lostParked);
    }
    // A leaving car is no longer in the record, so losing only such cars needs no save.
    if (lostArriving + lostParked > 0) SaveData();
    CountsChanged();
}

/* CARS */

void CreateParkingControl::Park(CreatedCar* car, CarPath* route) {
    // The parent comes first, because the position and rotation set below are local to the route.
    car->gameObject().SetParent(&route->gameObject(), false);
    car->IsMoving = false;
    car->currentParkingTrigger = this;
    car->transform().SetLocalPosition(route->GetEndPointPos());
    car->transform().SetLocalRotation(LotSpaces::ParkedRotation(*route));
    ++CurrentCount;
    mAllCreatedCars.emplace_back(car);
}

// Parks without a drive. It returns false and changes nothing about the car when the car is null,
// already parked or arriving here, or when there is no room.
bool CreateParkingControl::PlaceParked(CreatedCar* car) {
    if (car == nullptr || Holds(car)) return false;
    EnsureLoaded();
    CarPath* route = GetEmptyStopPoint();
    if (route == nullptr || GetEmptyCount() <= 0) return false;
    // Ends a drive still under way before the car is placed, so that it does not go on moving the
    // car.
    if (TestCarMove* mover = car->testCarMove.Get()) mover->StopMove();
    Park(car, route);
    SaveData();
    CountsChanged();
    return true;
}

// Reserves room and starts the drive; true means accepted, not arrived. The count and arriving_
// must be filled before MoveToStopPoint, because Arrived ignores a car it does not find there.
bool CreateParkingControl::EnterTheParking(CreatedCar* car) {
    if (car == nullptr) return false;
    EnsureLoaded();
    CarPath* route = GetEmptyStopPoint();
    if (route == nullptr || GetEmptyCount() <= 0 || Holds(car)) {
        engine::Log::Info("Enter The Parking Failed");
        return false;
    }
    ++tempMovingCount;
    const engine::Ref<CreatedCar> carRef(car);
    arriving_.push_back(carRef);
    EmptyCount = GetEmptyCount();
    // Promised to this lot from now on: kept in its record, so a game that ends on the way finds the car
    // parked here (the belt that held it keeps nothing).
    SaveData();
    // The callback holds references instead of `this` and raw pointers, as the lot, the car or the
    // route may be gone when the drive ends.
    const engine::Ref<CreateParkingControl> self(this);
    const engine::Ref<CarPath> routeRef(route);
    car->MoveToStopPoint(route, [self, carRef, routeRef] {
        if (CreateParkingControl* lot = self.Get()) lot->Arrived(carRef, routeRef);
    });
    return true;
}

void CreateParkingControl::Arrived(const engine::Ref<CreatedCar>& carRef,
                                   const engine::Ref<CarPath>& routeRef) {
    const auto it = std::find(arriving_.begin(), arriving_.end(), carRef);
    // Not listed means Update has already dropped the car and lowered tempMovingCount; lowering it
    // again would give away a space too many.
    if (it == arriving_.end()) return;
    arriving_.erase(it);
    tempMovingCount = std::max(0, tempMovingCount - 1);
    CreatedCar* car = carRef.Get();
    if (car == nullptr) {
        CountsChanged();
        return;
    }
    car->currentParkingTrigger = this;
    if (CarPath* route = routeRef.Get()) car->gameObject().SetParent(&route->gameObject(), true);
    // The car passes from one counter to the other, so 2 parked and 1 moving become 3 and 0, and
    // the total stays the same.
    ++CurrentCount;
    mAllCreatedCars.push_back(carRef);
    SaveData();
    CountsChanged();
}

// Sends off the car that has been listed longest, passing over references whose car is gone. With
// no car left it returns without calling `callback`.
void CreateParkingControl::LeaveTheParking(CarPath* carPath, std::function<void(CreatedCar*)> callback) {
    EnsureLoaded();
    CreatedCar* car = nullptr;
    while (!mAllCreatedCars.empty() && car == nullptr) {
        car = mAllCreatedCars.front().Get();
        mAllCreatedCars.erase(mAllCreatedCars.begin());
    }
    if (car == nullptr) return;
    car->currentParkingTrigger = nullptr;
    CurrentCount = std::max(0, CurrentCount - 1);
    // The car still counts as moving until its drive ends, so its space is not given out early.
    ++tempMovingCount;
    const engine::Ref<CreatedCar> carRef(car);
    leaving_.push_back(carRef);
    EmptyCount = GetEmptyCount();
    // leaving_ is not written to the record, so from here on the car is no longer stored by this
    // lot.
    SaveData();
    const engine::Ref<CreateParkingControl> self(this);
    // The car is detached and handed to `callback` even if the lot has gone meanwhile; only the
    // bookkeeping depends on the lot.
    car->MoveToStopPoint(carPath, [self, carRef, done = std::move(callback)] {
        CreateParkingControl* lot = self.Get();
        if (lot != nullptr) {
            const auto it = std::find(lot->leaving_.begin(), lot->leaving_.end(), carRef);
            if (it != lot->leaving_.end()) {
                lot->leaving_.erase(it);
                lot->tempMovingCount = std::max(0, lot->tempMovingCount - 1);
            }
        }
        if (CreatedCar* left = carRef.Get()) {
            left->gameObject().SetParent(nullptr, true);
            if (done) done(left);
        }
        if (lot != nullptr) lot->CountsChanged();
    });
}

// Picks at random among the parked cars that `used` does not name yet. Null means none is left,
// which is settled before the draw because an empty list has no valid index.
CarBase* CreateParkingControl::GetRandomSellCar(const std::vector<engine::Ref<CarBase>>& used) {
    std::vector<CreatedCar*> free;
    for (CreatedCar* car : ParkedCars()) {
        const bool taken = std::any_of(used.begin(), used.end(),
                                       [car](const engine::Ref<CarBase>& u) { return u.Get() == car; });
        if (!taken) free.push_back(car);
    }
    if (free.empty()) return nullptr;
    return free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
}

// Takes a parked car off the list and the count together, without saving, which is left to the
// caller. A car still driving in is not found and gives false.
bool CreateParkingControl::Forget(CreatedCar* car) {
    const auto it = std::find_if(mAllCreatedCars.begin(), mAllCreatedCars.end(),
                                 [car](const engine::Ref<CreatedCar>& r) { return r.Get() == car; });
    if (it == mAllCreatedCars.end()) return false;
    mAllCreatedCars.erase(it);
    CurrentCount = std::max(0, CurrentCount - 1);
    return true;
}

// Gives the car up without a sale, a payment or a drive. Its trigger is cleared only while it
// still points here, so a lot that has since taken the car keeps its claim.
void CreateParkingControl::RemoveOnly(CreatedCar* car) {
    if (car == nullptr) return;
    EnsureLoaded();
    if (!Forget(car)) return;
    if (car->currentParkingTrigger.Get() == this) car->currentParkingTrigger = nullptr;
    SaveData();
    CountsChanged();
}

// Forget stands before any reward, so a second sale of the same car finds nothing and pays
// nothing. The record is saved without the car before the diamonds appear.
bool CreateParkingControl::SoldTheCar(CreatedCar* car, CarPath* carPath, bool /*isBigBuyer*/) {
    if (car == nullptr) return false;
    EnsureLoaded();
    if (!Forget(car)) {
        engine::Log::Warning("CreateParkingControl '" + RecordKey() + "': '" + car->Name() +
                             "' is not parked here and is not sold");
        return false;
    }
    SaveData();
    car->currentParkingTrigger = nullptr;

    const int diamonds = car->GetCarPrice();
    ShowPointControl::FinishLearning(LearningType::GoToSold);
    GameData::FireTaskEvent(FactoryCarSellTaskEvent);
    DiamondSpawn::SpawnDiamond(&DiamondRoot(), diamonds);
    engine::Log::Info("CreateParkingControl '" + RecordKey() + "': " + car->Name() + " sold for " +
                      std::to_string(diamonds) + " diamonds");

    // Off its space before the announcement below, even without a road to drive (the car then ends where it
    // stands and is destroyed only at the end of the frame).
    car->gameObject().SetParent(nullptr, true);
    const engine::Ref<CreatedCar> carRef(car);
    // Only the car is captured, so it is destroyed at the end of its drive even if the lot no
    // longer exists.
    car->MoveToStopPoint(carPath, [carRef] {
        CreatedCar* sold = carRef.Get();
        engine::Runtime* rt = engine::Runtime::Current();
        if (sold != nullptr && rt != nullptr) rt->Destroy(&sold->gameObject());
    });
    // The car is on the road now, off its space: the space is free for the next one.
    CountsChanged();
    return true;
}

/* RECORDS */

void CreateParkingControl::EnsureLoaded() {
    if (!loaded_) LoadData();
}

void CreateParkingControl::LoadData() {
    if (loaded_) return;
    // Set before the work begins, so a nested EnsureLoaded returns at once instead of restoring
    // the cars twice.
    loaded_ = true;
    Init();
    const std::string& key = RecordKey();
    storageDataEntity = DataManager::LoadData<CreateCarStorageDataEntity>(key);
    // A new lot gets its record on its first change; writing an empty one now could only replace something.
    storageDataEntity.id = key;
    size_t index = 0;
    // Cars that were driving in when the game ended are parked as if they had arrived, finished: every body
    // comes from the one body resource, whatever name it was kept under.
    for (const CreateCarData& entry : storageDataEntity.CarData) {
        ++index;
        const std::string where = "CreateParkingControl '" + key + "': stored car " + std::to_string(index) +
                                  " ('" + entry.carName + "')";
        // The stored space is tried first, then the first free one. Each car is parked before the
        // next entry is read, so two entries with the same number do not end up on one space.
        CarPath* route = FreeSpace(entry.space);
        if (route == nullptr) route = GetEmptyStopPoint();
        if (route == nullptr) {
            engine::Log::Error(where + " is not restored: no free space left");
            continue;
        }
        engine::GameObject* go = CreatedCar::CreateCreatedCar(entry.carName, CreatedCarStatus::Done);
        CreatedCar* car = go != nullptr ? go->GetComponent<CreatedCar>() : nullptr;
        if (car == nullptr) {
            engine::Log::Error(where + " is not restored: no factory car body at '" +
                               CreatedCar::BodyResourcePath + "'");
            continue;
        }
        go->SetName(BodyName());
        // A stored price of 0 leaves the car the price it was created with. Any other value is
        // read back after setting, because the car may settle on a different one.
        if (entry.price != 0) {
            car->SetCarPrice(entry.price);
            if (car->GetCarPrice() != entry.price)
                engine::Log::Warning(where + ": price " + std::to_string(entry.price) +
                                     " is no factory car's price; it sells for " +
                                     std::to_string(car->GetCarPrice()));
        }
        Park(car, route);
    }
    // Park has raised CurrentCount for each restored car, so the free count is taken anew once all
    // are in place.
    EmptyCount = GetEmptyCount();
}

// Rebuilds the whole record from the parked cars and then the arriving ones; leaving and sold cars
// drop out simply by not being listed.
void CreateParkingControl::SaveData() {
    // Until the stored cars are back, the list is not the lot: saving it would drop them.
    if (!loaded_) return;
    storageDataEntity.id = RecordKey();
    storageDataEntity.CarData.clear();
    const auto add = [this](const engine::Ref<CreatedCar>& ref) {
        const CreatedCar* car = ref.Get();
        if (car == nullptr) {
            engine::Log::Warning("carItem is null");
            return;
        }
        storageDataEntity.CarData.push_back(
            CreateCarData{car->Name(), SpaceNumberOf(*car), car->GetCarPrice()});
    };
    for (const auto& ref : mAllCreatedCars)
        add(ref);
    for (const auto& ref : arriving_) {
        if (ref.Get() != nullptr) add(ref);
    }
    // No commit of its own: a car handed over in this frame leaves its last place in the same commit.
    storageDataEntity.Store();
}

// The strings are the names by which the fields are known outside the code, so a renamed member
// should keep its string.
void CreateParkingControl::Reflect(engine::TypeBuilder<CreateParkingControl>& type) {
    type.Base<StorageBase>()
        .Field("parkingPointRoot", &CreateParkingControl::parkingPointRoot)
        .Field("mAllParkingPath", &CreateParkingControl::mAllParkingPath)
        .Field("mAllCreatedCars", &CreateParkingControl::mAllCreatedCars)
        .Field("IsInParking", &CreateParkingControl::IsInParking)
        .Field("buildingLockStatusList", &CreateParkingControl::buildingLockStatusList)
        .Field("mDiamondRootTrans", &CreateParkingControl::mDiamondRootTrans)
        .Field("buildingName", &CreateParkingControl::buildingName);
}

}  // namespace game
