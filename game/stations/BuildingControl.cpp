#include "game/stations/BuildingControl.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/cars/CarItem.h"
#include "game/cars/CarPath.h"
#include "game/parking/ParkingControl.h"
#include "game/stations/Building.h"

namespace game {

void BuildingControl::Update() {
    Dispatch();
}

void BuildingControl::AddBuilding(Building* building) {
    if (building == nullptr) return;
    const engine::Ref<Building> ref(building);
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
    if (out->GetEmptyCount() - tempWorkingCount < 1) return false;

    for (const engine::Ref<Building>& ref : buildings) {
        Building* b = ref.Get();
        if (b == nullptr || b->IsWorking) continue;
        b->IsWorking = true;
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
        });
        return true;
    }
    return false;
}

void BuildingControl::Reflect(engine::TypeBuilder<BuildingControl>& type) {
    type.Field("parkingInTrigger", &BuildingControl::parkingInTrigger)
        .Field("parkingOutTrigger", &BuildingControl::parkingOutTrigger)
        .Field("buildings", &BuildingControl::buildings)
        .Field("tempWorkingCount", &BuildingControl::tempWorkingCount);
}

}  // namespace game
