#pragma once
// The factory-car shop: customers of its line (customerControl) buy the finished factory cars parked in its
// lot (parkingTrigger) for diamonds, and each sold car drives off along moveOutPath.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class CarPath;
class CreateParkingControl;
class CreatedCar;

class CreateCarSellBuild : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<CreateCarSellBuild>& type);

    /// Drives `car` into the lot when it has room; false when it has none.
    bool ParkingToSold(CreatedCar* car);

    /* FIELDS */
    engine::Ref<CreateParkingControl> parkingTrigger;
    /// The road sold cars leave along.
    engine::Ref<CarPath> moveOutPath;
};

}  // namespace game
