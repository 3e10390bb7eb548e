#pragma once
// The prize lot's entry: a car of a model just won parks there when the lot has room.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class CarItem;
class ParkingControl;

class NewCarParking : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<NewCarParking>& type);
    /// Finds the lot on this object or among its children when unset.
    void Awake() override;

    /// Drives `car` into the prize lot; false (nothing happens) when the lot is full or missing.
    bool ParkingToThis(CarItem* car);

    /* FIELDS */
    engine::Ref<ParkingControl> parkingOutTrigger;
};

}  // namespace game
