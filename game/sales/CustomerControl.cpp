/*
 * Connects the shared customer line to the car shop above it in the scene. The base class runs the
 * timers and the walking; these overrides answer it from the shop, and a shop that is gone reads
 * as closed, with no car to offer and no sale made.
 */
#include "game/sales/CustomerControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "game/sales/CarSellBuild.h"

namespace game {

bool CustomerControl::FindSellBuild() {
    if (!carSellBuild) carSellBuild = gameObject().GetComponentInParent<CarSellBuild>();
    return static_cast<bool>(carSellBuild);
}

bool CustomerControl::IsOpen() const {
    const CarSellBuild* shop = carSellBuild.GetAlive();
    return shop != nullptr && shop->IsOpen();
}

CarBase* CustomerControl::GetSellingCar() {
    CarSellBuild* shop = carSellBuild.GetAlive();
    return shop != nullptr ? shop->GetSellingCar() : nullptr;
}

bool CustomerControl::SellCar(CarBase* car, bool isBigBuyer) {
    CarSellBuild* shop = carSellBuild.GetAlive();
    return shop != nullptr && shop->SellCar(car, isBigBuyer);
}

void CustomerControl::Reflect(engine::TypeBuilder<CustomerControl>& type) {
    type.Base<CustomerControlBase>().Field("carSellBuild", &CustomerControl::carSellBuild);
}

}  // namespace game
