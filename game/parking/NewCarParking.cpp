/*
 * Passes a car on to the ParkingControl held in parkingOutTrigger, which does the driving and the
 * record keeping.
 */
#include "game/parking/NewCarParking.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/cars/CarItem.h"
#include "game/parking/ParkingControl.h"

namespace game {

void NewCarParking::Awake() {
    if (!parkingOutTrigger) parkingOutTrigger = gameObject().GetComponentInChildren<ParkingControl>(true);
}

bool NewCarParking::ParkingToThis(CarItem* car) {
    ParkingControl* lot = parkingOutTrigger.Get();
    if (car == nullptr || lot == nullptr) {
        if (lot == nullptr) engine::Log::Error("NewCarParking on '" + Name() + "': no lot");
        return false;
    }
    // Tested first because EnterTheParking returns nothing, so a refusal there could not be
    // reported. Cars still on the move count as taking room.
    if (lot->GetEmptyCount() <= 0) return false;
    lot->EnterTheParking(car);
    return true;
}

void NewCarParking::Reflect(engine::TypeBuilder<NewCarParking>& type) {
    type.Field("parkingOutTrigger", &NewCarParking::parkingOutTrigger);
}

}  // namespace game
