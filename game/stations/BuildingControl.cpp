/*
 * Feeds a group of workstations from its in-lot and keeps a stored record of the cars that are in
 * neither lot. Each Update drops destroyed cars and lets Dispatch send at most one car to an idle
 * station. inWork_ holds such a car from the moment it is sent until the out-lot holds it, with a
 * mark telling whether its work is done, and changes to the list are saved. On load, the recorded
 * cars are put back into the lots, so the record must be read before anything new is written.
 */
#include "game/stations/BuildingControl.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "game/buildings/BuildingName.h"
#include "game/cars/CarItem.h"
#include "game/cars/CarPath.h"
#include "game/core/DataManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/TansyUtils.h"
#include "game/core/WorkStationDataEntity.h"
#include "game/parking/ParkingControl.h"
#include "game/parking/StoredCar.h"
#include "game/stations/Building.h"

namespace game {

void BuildingControl::Start() {
    // The lots restore their own cars first (a lot asked for room loads at once, so the order of these
    // delayed calls does not matter).
    TansyUtils::DelayAction([this] { EnsureLoaded(); }, ParkingControl::LoadDelay, this);
}

void BuildingControl::Update() {
    const size_t before = inWork_.size();
    // Cars destroyed elsewhere leave the list before Dispatch runs; the record is written again
    // only when the list really shrank, not every frame.
    std::erase_if(inWork_, [](const InWork& w) { return w.car.Get() == nullptr; });
    if (inWork_.size() != before) SaveData();
    Dispatch();
}

void BuildingControl::AddBuilding(Building* building) {
    if (building == nullptr) return;
    const engine::Ref<Building> ref(building);
    // A station joins again each time it is enabled. Listed twice, it would be counted twice in
    // tempWorkingCount and take up two places of the out-lot.
    if (std::find(buildings.begin(), buildings.end(), ref) == buildings.end()) buildings.push_back(ref);
}

void BuildingControl::RemoveBuilding(Building* building) {
    const engine::Ref<Building> ref(building);
    // Dead handles go too: a destroyed workstation never said goodbye.
    std::erase_if(buildings, [&](const engine::Ref<Building>& b) { return b == ref || !b.Get(); });
}

bool BuildingControl::Dispatch() {
    tempWorkingCount = 0;
    for (const engine::Ref<Building>& ref : buildings) {
        const Building* b = ref.Get();
        if (b != nullptr && b->IsWorking) ++tempWorkingCount;
    }
    ParkingControl* in = parkingInTrigger.Get();
    ParkingControl* out = parkingOutTrigger.Get();
    if (in == nullptr || out == nullptr || !in->HaveCar()) return false;
    // Each busy station will need a place in the out-lot, so those are set aside first. With 3
    // empty places and 2 busy stations one is left and a car may go; with 3 busy stations none is
    // left and the in-lot waits.
    if (out->GetEmptyCount() - tempWorkingCount < 1) return false;

    for (const engine::Ref<Building>& ref : buildings) {
        Building* b = ref.Get();
        if (b == nullptr || b->IsWorking) continue;
        CarItem* next = in->NextLeavingCar();
        // Asked before the station is marked, so stopping here leaves it idle for the next Update.
        if (next == nullptr) return false;
        // Marked when the car sets off, not when it arrives; otherwise the next Update would send
        // a second car to the same station and miss this one in the count above.
        b->IsWorking = true;
        // Into the group's record before the in-lot writes its own without the car: both land in this
        // frame's commit.
        CarInWork(next, false);
        // The callback runs when the car arrives, and by then the station or the group may be
        // destroyed. References turn null in that case, where plain pointers would dangle.
        const engine::Ref<Building> station = ref;
        const engine::Ref<BuildingControl> self(this);
        in->LeaveTheParking(b->startPath.Get(), [station, self](CarItem* car) {
            Building* target = station.Get();
            if (target != nullptr && target->IsActiveAndEnabled()) {
                target->Working(car);
                return;
            }
            // The station went away while the car was on its way: park the car rather than leave it on the
            // road, where nothing would ever pick it up. Its place in the out-lot was kept for it.
            if (target != nullptr) target->IsWorking = false;
            BuildingControl* group = self.Get();
            ParkingControl* lot = group != nullptr ? group->parkingOutTrigger.Get() : nullptr;
            if (car != nullptr && lot != nullptr) lot->EnterTheParking(car);
            // If the lot did not take the car, it stays in the record and can still be restored at
            // the next load.
            if (group != nullptr && lot != nullptr && lot->Holds(car)) group->CarOutOfWork(car);
        });
        return true;
    }
    return false;
}

/* CARS IN WORK */

void BuildingControl::CarInWork(CarItem* car, bool worked) {
    if (car == nullptr) return;
    // Loading comes first because SaveData writes nothing until the old record has been read, and
    // the load itself writes the record anew.
    EnsureLoaded();
    const auto it =
        std::find_if(inWork_.begin(), inWork_.end(), [car](const InWork& w) { return w.car.Get() == car; });
    if (it == inWork_.end()) {
        inWork_.push_back({engine::Ref<CarItem>(car), worked});
    } else {
        // The mark only goes from false to true: a later call with false cannot turn a finished
        // car back into an unworked one.
        it->worked = it->worked || worked;
    }
    SaveData();
}

void BuildingControl::CarOutOfWork(CarItem* car) {
    const auto before = inWork_.size();
    // Entries of destroyed cars go in the same pass, so the save can happen even when `car` itself
    // was not listed.
    std::erase_if(inWork_, [car](const InWork& w) { return w.car.Get() == car || w.car.Get() == nullptr; });
    if (inWork_.size() != before) SaveData();
}

bool BuildingControl::IsInWork(const CarItem* car) const {
    return car != nullptr &&
           std::any_of(inWork_.begin(), inWork_.end(), [car](const InWork& w) { return w.car.Get() == car; });
}

/* RECORDS */

const std::string& BuildingControl::RecordKey() {
    // Worked out once and then kept, so loading and saving use the same key for the life of the
    // object.
    if (!recordKey_.empty()) return recordKey_;
    BuildingName* name = GetComponentInParent<BuildingName>();
    if (name != nullptr && !name->GetBuildingName().empty()) {
        recordKey_ = PrefKeys::StationCars(name->GetBuildingName());
    } else {
        recordKey_ = PrefKeys::StationCars(Name());
        engine::Log::Warning("BuildingControl on '" + Name() +
                             "': no building name; its cars in work are stored under its own name");
    }
    return recordKey_;
}

void BuildingControl::EnsureLoaded() {
    if (!loaded_) LoadData();
}

bool BuildingControl::Restore(const CarData& entry, ParkingControl* first, ParkingControl* second,
                              const std::string& where) {
    // Room is checked before the car is made, so full lots cost no object. The second lot is tried
    // only when the first is missing or full, not when it refuses the car.
    ParkingControl* lot = first != nullptr && first->HasRoom() ? first : nullptr;
    if (lot == nullptr && second != nullptr && second->HasRoom()) lot = second;
    if (lot == nullptr) {
        engine::Log::Error(where + " is not restored: neither lot has room");
        return false;
    }
    CarItem* car = StoredCar::Make(entry, nullptr, where);
    if (car == nullptr) return false;
    if (lot->PlaceParked(car)) return true;
    engine::Log::Error(where + " is not restored: the lot refused it");
    // The caller keeps the entry in the store after a false. Leaving the refused object alive
    // would give the same car twice after the next load.
    if (engine::Runtime* rt = engine::Runtime::Current()) rt->Destroy(&car->gameObject());
    return false;
}

void BuildingControl::LoadData() {
    if (loaded_) return;
    // Set before the work, so an EnsureLoaded call made during the restore returns at once instead
    // of loading again.
    loaded_ = true;
    const std::string key = RecordKey();
    WorkStationDataEntity record = DataManager::LoadData<WorkStationDataEntity>(key);
    if (record.CarData.empty() && record.WorkedCarData.empty()) return;
    ParkingControl* in = parkingInTrigger.Get();
    ParkingControl* out = parkingOutTrigger.Get();
    WorkStationDataEntity left;
    left.id = key;
    size_t index = 0;
    const auto where = [&](const CarData& entry) {
        // The count runs on through both loops: after two unworked cars, the first worked one is
        // reported as car 3.
        return "BuildingControl '" + key + "': car in work " + std::to_string(++index) + " ('" +
               entry.carName + "')";
    };
    // Unworked cars try the in-lot first, where they can be sent to a station again.
    for (const CarData& entry : record.CarData) {
        if (!Restore(entry, in, out, where(entry))) left.CarData.push_back(entry);
    }
    // Worked cars try the out-lot first, since their work is done.
    for (const CarData& entry : record.WorkedCarData) {
        if (!Restore(entry, out, in, where(entry))) left.WorkedCarData.push_back(entry);
    }
    // The restored cars are the lots' now. What could not be restored stays in the store, as a lot keeps its
    // own, until the group next changes.
    left.Store();
}

void BuildingControl::SaveData() {
    // Until the stored cars are back, writing would drop them.
    if (!loaded_) return;
    // The record is built anew from the whole list each time. An unworked car A and a worked car B
    // give CarData with A and WorkedCarData with B; dead references are left out.
    WorkStationDataEntity record;
    record.id = RecordKey();
    for (const InWork& w : inWork_) {
        if (const CarItem* car = w.car.Get())
            (w.worked ? record.WorkedCarData : record.CarData).push_back(StoredCar::Entry(*car));
    }
    record.Store();
}

void BuildingControl::Reflect(engine::TypeBuilder<BuildingControl>& type) {
    // inWork_ is not among the fields: those cars are kept through the stored record instead.
    type.Field("parkingInTrigger", &BuildingControl::parkingInTrigger)
        .Field("parkingOutTrigger", &BuildingControl::parkingOutTrigger)
        .Field("buildings", &BuildingControl::buildings)
        .Field("tempWorkingCount", &BuildingControl::tempWorkingCount);
}

}  // namespace game
