/*
 * Lets a line of customers buy finished cars from a factory lot. A sale takes two calls with a
 * walk in between: GetSellingCar offers a car that is not among the line's picks, and SellCar
 * later confirms that it still belongs to this lot before handing it over. The lot has the last
 * word on both selling and parking, as its own result is returned.
 */
#include "game/sales/CreateCarSellBuild.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/cars/CarBase.h"
#include "game/cars/CarPath.h"
#include "game/factory/CreatedCar.h"
#include "game/parking/CreateParkingControl.h"
#include "game/sales/CreateCarCustomerControl.h"

namespace game {

void CreateCarSellBuild::Awake() {
    if (!customerControl)
        customerControl = gameObject().GetComponentInChildren<CreateCarCustomerControl>(true);
}

CarBase* CreateCarSellBuild::GetSellingCar() {
    CreateParkingControl* lot = parkingTrigger.GetAlive();
    if (lot == nullptr || !lot->HaveCar()) return nullptr;
    // Stands in for the picks of a missing line, so the lot can still offer a car.
    static const std::vector<engine::Ref<CarBase>> none;
    const CreateCarCustomerControl* line = customerControl.GetAlive();
    return lot->GetRandomSellCar(line != nullptr ? line->mChoosedCarItems : none);
}

bool CreateCarSellBuild::SellCar(CarBase* carItem, bool /*isBigBuyer*/) {
    CreateParkingControl* lot = parkingTrigger.GetAlive();
    if (lot == nullptr) {
        engine::Log::Error("CreateCarSellBuild on '" + Name() + "': no lot to sell from");
        return false;
    }
    // A car of another class becomes null here and is refused below, before the lot is asked.
    CreatedCar* car = dynamic_cast<CreatedCar*>(carItem);
    // A car that left the lot on its own way is not the lot's to sell: paying for it would pay for a car that
    // is still in play.
    if (car == nullptr || car->currentParkingTrigger.Get() != lot) {
        // The name comes from carItem, because car is null when the cast failed.
        engine::Log::Warning("CreateCarSellBuild on '" + Name() + "': '" +
                             (carItem != nullptr ? carItem->Name() : std::string("none")) +
                             "' is not a factory car in the lot");
        return false;
    }
    // The fixed false means a VIP buyer is treated like any other.
    return lot->SoldTheCar(car, moveOutPath.Get(), false);
}

bool CreateCarSellBuild::ParkingToSold(CreatedCar* car) {
    CreateParkingControl* lot = parkingTrigger.GetAlive();
    // With 0 free spaces the car never reaches the lot and stays where it is.
    if (car == nullptr || lot == nullptr || lot->GetEmptyCount() <= 0) return false;
    return lot->EnterTheParking(car);
}

bool CreateCarSellBuild::IsOpen() const {
    const CreateParkingControl* lot = parkingTrigger.GetAlive();
    return lot != nullptr && lot->MaxCapacity > 0;
}

void CreateCarSellBuild::Reflect(engine::TypeBuilder<CreateCarSellBuild>& type) {
    type.Field("parkingTrigger", &CreateCarSellBuild::parkingTrigger)
        .Field("customerControl", &CreateCarSellBuild::customerControl)
        .Field("moveOutPath", &CreateCarSellBuild::moveOutPath);
}

}  // namespace game
