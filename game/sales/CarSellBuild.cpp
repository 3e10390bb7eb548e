/*
 * Stands between a line of customers and the lot whose cars they buy. The line asks for a car
 * through GetSellingCar, walks a customer to it and only then calls SellCar, so the lot may have
 * changed in between and SellCar checks it again. The lot is resolved with GetAlive on each call,
 * so one that has been destroyed counts as having nothing to sell and no room.
 */
#include "game/sales/CarSellBuild.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/cars/CarBase.h"
#include "game/cars/CarItem.h"
#include "game/cars/CarPath.h"
#include "game/parking/ParkingControl.h"
#include "game/sales/CustomerControl.h"

namespace game {

void CarSellBuild::Awake() {
    if (!customerControl) customerControl = gameObject().GetComponentInChildren<CustomerControl>(true);
}

CarBase* CarSellBuild::GetSellingCar() {
    ParkingControl* lot = parkingTrigger.GetAlive();
    if (lot == nullptr || !lot->HaveCar()) return nullptr;
    // Stands in for the picks of a missing line: with no line, no car is taken yet.
    static const std::vector<engine::Ref<CarBase>> none;
    const CustomerControl* line = customerControl.GetAlive();
    return lot->GetRandomSellCar(line != nullptr ? line->mChoosedCarItems : none);
}

bool CarSellBuild::SellCar(CarBase* carItem, bool isBigBuyer) {
    ParkingControl* lot = parkingTrigger.GetAlive();
    if (lot == nullptr) {
        engine::Log::Error("CarSellBuild on '" + Name() + "': no lot to sell from");
        return false;
    }
    CarItem* car = dynamic_cast<CarItem*>(carItem);
    // A car that left the lot on its own way (loaded, crushed, moved on) is not the lot's to sell: paying
    // for it would pay for a car that is still in play.
    if (car != nullptr && car->currentParkingTrigger.Get() != lot) {
        engine::Log::Warning("CarSellBuild on '" + Name() + "': '" + car->Name() +
                             "' is no longer in the lot");
        return false;
    }
    lot->SoldTheCar(car, moveOutPath.Get(), isBigBuyer);
    return true;
}

bool CarSellBuild::ParkingToSold(CarItem* carItem) {
    ParkingControl* lot = parkingTrigger.GetAlive();
    // Room is checked first, so a refused car is left untouched.
    if (lot == nullptr || carItem == nullptr || lot->GetEmptyCount() <= 0) return false;
    lot->EnterTheParking(carItem);
    return true;
}

bool CarSellBuild::IsOpen() const {
    const ParkingControl* lot = parkingTrigger.GetAlive();
    // Only capacity counts: a lot with one space is open whether or not a car stands in it.
    return lot != nullptr && lot->MaxCapacity > 0;
}

void CarSellBuild::Reflect(engine::TypeBuilder<CarSellBuild>& type) {
    type.Field("parkingTrigger", &CarSellBuild::parkingTrigger)
        .Field("customerControl", &CarSellBuild::customerControl)
        .Field("moveOutPath", &CarSellBuild::moveOutPath);
}

}  // namespace game
