#pragma once
// The factory-car shop's line of customers: a CustomerControlBase that buys factory cars through the shop's
// CreateCarSellBuild (found among its parents when unset).

#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/sales/CustomerControlBase.h"
#include "game/sales/SalesFwd.h"

namespace game {

class CreateCarCustomerControl : public CustomerControlBase {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<CreateCarCustomerControl>& type);

    /* FIELDS */
    engine::Ref<CreateCarSellBuild> carSellBuild;

  protected:
    bool FindSellBuild() override;
    bool IsOpen() const override;
    CarBase* GetSellingCar() override;
    bool SellCar(CarBase* car, bool isBigBuyer) override;
};

}  // namespace game
