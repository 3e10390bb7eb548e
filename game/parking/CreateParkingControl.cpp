#include "game/parking/CreateParkingControl.h"

#include "engine/core/Reflect.h"
#include "game/factory/CreatedCar.h"

namespace game {

bool CreateParkingControl::EnterTheParking(CreatedCar* /*car*/) {
    return false;
}

void CreateParkingControl::Reflect(engine::TypeBuilder<CreateParkingControl>& type) {
    type.Base<StorageBase>();
}

}  // namespace game
