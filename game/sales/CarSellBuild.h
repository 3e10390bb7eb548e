#pragma once
// The car shop: customers of its line (customerControl) buy the junkyard cars parked in its lot
// (parkingTrigger), and each sold car drives off along moveOutPath while the lot pays out.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/cars/CarsFwd.h"
#include "game/sales/SalesFwd.h"

namespace game {

class CarBase;
class ParkingControl;

class CarSellBuild : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<CarSellBuild>& type);
    /// Finds the line among its children when unset.
    void Awake() override;

    /* SELLING */
    /// A parked car no customer has picked yet, or none.
    CarBase* GetSellingCar();
    /// Sells `carItem` (a VIP pays the lot's bonus when `isBigBuyer`); a car that is not a junkyard car goes
    /// to the lot as none. False, selling nothing, when the car is no longer parked in this lot.
    bool SellCar(CarBase* carItem, bool isBigBuyer);
    /// Drives `carItem` into the lot when it has room; false when it has none.
    bool ParkingToSold(CarItem* carItem);
    /// The lot has at least one usable space, so a line is worth keeping.
    bool IsOpen() const;

    /* FIELDS */
    engine::Ref<ParkingControl> parkingTrigger;
    engine::Ref<CustomerControl> customerControl;
    /// The road sold cars leave along.
    engine::Ref<CarPath> moveOutPath;
};

}  // namespace game
