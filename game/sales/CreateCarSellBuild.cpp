#include "game/sales/CreateCarSellBuild.h"

#include "engine/core/Reflect.h"
#include "game/cars/CarPath.h"
#include "game/factory/CreatedCar.h"
#include "game/parking/CreateParkingControl.h"

namespace game {

bool CreateCarSellBuild::ParkingToSold(CreatedCar* car) {
    CreateParkingControl* lot = parkingTrigger.Get();
    if (car == nullptr || lot == nullptr || lot->GetEmptyCount() <= 0) return false;
    return lot->EnterTheParking(car);
}

void CreateCarSellBuild::Reflect(engine::TypeBuilder<CreateCarSellBuild>& type) {
    type.Field("parkingTrigger", &CreateCarSellBuild::parkingTrigger)
        .Field("moveOutPath", &CreateCarSellBuild::moveOutPath);
}

}  // namespace game
