#pragma once
// The factory-car shop: customers of its line (customerControl) buy the finished factory cars parked in its
// lot (parkingTrigger) for diamonds, and each sold car drives off along moveOutPath.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/sales/SalesFwd.h"

namespace game {

class CarBase;
class CarPath;
class CreateParkingControl;
class CreatedCar;

class CreateCarSellBuild : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<CreateCarSellBuild>& type);
    /// Finds the line among its children when unset.
    void Awake() override;

    /* SELLING */
    /// A parked car no customer has picked yet, or none.
    CarBase* GetSellingCar();
    /// Sells `carItem` (a VIP pays no more here: `isBigBuyer` is not passed on); a car that is not a factory
    /// car goes to the lot as none. False, selling nothing, when the car is no longer parked in this lot.
    bool SellCar(CarBase* carItem, bool isBigBuyer);
    /// Drives `car` into the lot when it has room; false when it has none.
    bool ParkingToSold(CreatedCar* car);
    /// The lot has at least one usable space, so a line is worth keeping.
    bool IsOpen() const;

    /* FIELDS */
    engine::Ref<CreateParkingControl> parkingTrigger;
    engine::Ref<CreateCarCustomerControl> customerControl;
    /// The road sold cars leave along.
    engine::Ref<CarPath> moveOutPath;
};

}  // namespace game
