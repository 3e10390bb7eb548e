/*
 * Tracks the truck's colliders in the zone and feeds its trailer to the lot at timed intervals.
 * The enter and exit callbacks keep inside_, isTruckTriggering and truckTrailer; Update acts on
 * the last two and leaves the move itself to ParkingControl::MoveIn.
 */
#include "game/parking/ParkingTrigger.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/buildings/PadInput.h"
#include "game/cars/CarItem.h"
#include "game/parking/ParkingControl.h"
#include "game/vehicles/JoystickControl.h"
#include "game/vehicles/TruckTrailer.h"

namespace game {

void ParkingTrigger::Awake() {
    if (!parkingControl) parkingControl = gameObject().GetComponentInParent<ParkingControl>();
}

void ParkingTrigger::Start() {
    JoystickControl::Resolve(joystickControl);
}

void ParkingTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!PadInput::IsTruck(other)) return;
    ++inside_;
    isTruckTriggering = true;
    // A collider that yields no trailer leaves the one already found in place.
    if (TruckTrailer* trailer = CarItem::TrailerOf(other)) truckTrailer = trailer;
}

void ParkingTrigger::OnTriggerExit(engine::Collider& other) {
    if (!PadInput::IsTruck(other)) return;
    // With two colliders inside, the first exit leaves 1 and the zone stays occupied; the second
    // gives 0 and clears it. The clamp keeps an unmatched exit from pushing the count below zero.
    inside_ = std::max(0, inside_ - 1);
    if (inside_ > 0) return;
    isTruckTriggering = false;
    truckTrailer = nullptr;
}

void ParkingTrigger::Update() {
    if (!isTruckTriggering) return;
    ParkingControl* lot = parkingControl.Get();
    if (lot == nullptr || PadInput::IsDragging(joystickControl) || lot->GetEmptyCount() <= 0) return;
    const engine::Runtime* rt = engine::Runtime::Current();
    const float now = rt ? static_cast<float>(rt->clock().Time()) : 0.0f;
    if (now - lastUnloadTime <= unloadingInterval) return;
    if (TruckTrailer* trailer = truckTrailer.Get()) lot->MoveIn(trailer);
    // The interval restarts even when there was no trailer, so attempts are spaced too.
    lastUnloadTime = now;
}

void ParkingTrigger::Reflect(engine::TypeBuilder<ParkingTrigger>& type) {
    type.Field("joystickControl", &ParkingTrigger::joystickControl)
        .Field("parkingControl", &ParkingTrigger::parkingControl)
        .Field("isTruckTriggering", &ParkingTrigger::isTruckTriggering)
        .Field("unloadingInterval", &ParkingTrigger::unloadingInterval)
        .Field("truckTrailer", &ParkingTrigger::truckTrailer)
        .Field("lastUnloadTime", &ParkingTrigger::lastUnloadTime);
}

}  // namespace game
