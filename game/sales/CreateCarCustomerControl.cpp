/*
 * Connects the shared customer line to a factory-car shop. The base class decides when to pick and
 * sell, and reaches the shop through these overrides. FindSellBuild has to run before the others
 * unless the scene sets the shop, as they only read the reference. Without a live shop the line is
 * closed and sells nothing.
 */
#include "game/sales/CreateCarCustomerControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "game/sales/CreateCarSellBuild.h"

namespace game {

bool CreateCarCustomerControl::FindSellBuild() {
    if (!carSellBuild) carSellBuild = gameObject().GetComponentInParent<CreateCarSellBuild>();
    return static_cast<bool>(carSellBuild);
}

bool CreateCarCustomerControl::IsOpen() const {
    const CreateCarSellBuild* shop = carSellBuild.GetAlive();
    return shop != nullptr && shop->IsOpen();
}

CarBase* CreateCarCustomerControl::GetSellingCar() {
    CreateCarSellBuild* shop = carSellBuild.GetAlive();
    return shop != nullptr ? shop->GetSellingCar() : nullptr;
}

bool CreateCarCustomerControl::SellCar(CarBase* car, bool isBigBuyer) {
    CreateCarSellBuild* shop = carSellBuild.GetAlive();
    return shop != nullptr && shop->SellCar(car, isBigBuyer);
}

void CreateCarCustomerControl::Reflect(engine::TypeBuilder<CreateCarCustomerControl>& type) {
    type.Base<CustomerControlBase>().Field("carSellBuild", &CreateCarCustomerControl::carSellBuild);
}

}  // namespace game
