/*
 * Moves parts from a truck's bed onto a belt while the truck's collider is inside the trigger.
 * Enter and stay both note the truck in crashTruck and call TryLoad, so loading goes on for as
 * long as the truck stays; exit forgets it. TryLoad runs its free checks first and takes a part
 * only once all of them and the shared throttle have passed.
 */
#include "game/factory/BeltTrigger.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/buildings/PadInput.h"
#include "game/core/TansyUtils.h"
#include "game/factory/Belt.h"
#include "game/parts/Carpart.h"
#include "game/parts/CarpartStorage.h"
#include "game/vehicles/CrashTruck.h"
#include "game/vehicles/JoystickControl.h"

namespace game {

namespace {

bool IsTruckObject(const engine::Collider& other) {
    return other.gameObject().Tag() == BeltTrigger::Truck_Tag;
}

// Only looks, taking nothing from the storage; empty slots read as null and are passed over.
bool HasPartOfKind(CarpartStorage& storage, CarPartName kind) {
    for (int i = 0; i < storage.SlotCount(); ++i) {
        const Carpart* part = storage.ItemAt(i);
        if (part != nullptr && part->carPartName == kind) return true;
    }
    return false;
}

}  // namespace

void BeltTrigger::Awake() {
    if (!belt) belt = gameObject().GetComponentInParent<Belt>();
}

void BeltTrigger::Start() {
    PadInput::Joystick(joystickControl);
}

void BeltTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!IsTruckObject(other)) return;
    crashTruck = other.gameObject().GetComponentInParent<CrashTruck>();
    TryLoad();
}

void BeltTrigger::OnTriggerStay(engine::Collider& other) {
    if (!IsTruckObject(other)) return;
    // Fills the reference again when it is empty, for example after another truck that was noted
    // here has left while this one still stands inside.
    if (!crashTruck) crashTruck = other.gameObject().GetComponentInParent<CrashTruck>();
    TryLoad();
}

void BeltTrigger::OnTriggerExit(engine::Collider& other) {
    if (!IsTruckObject(other)) return;
    // Only the noted truck clears the reference, so a second truck driving out does not stop the
    // loading of the first.
    if (other.gameObject().GetComponentInParent<CrashTruck>() == crashTruck.Get()) crashTruck = nullptr;
}

bool BeltTrigger::TryLoad() {
    Belt* to = belt.Get();
    CrashTruck* truck = crashTruck.Get();
    if (to == nullptr || to->IsPaused() || truck == nullptr) return false;
    // As at the lots' unloading zones: nothing comes off while the player is still steering.
    if (PadInput::IsDragging(joystickControl)) return false;
    CarpartStorage* bed = truck->Storage();
    // Only a load spends the shared throttle: a truck with nothing for this belt keeps no other zone waiting.
    if (bed == nullptr || !HasPartOfKind(*bed, carPartName)) return false;
    // Last of the checks because a pass uses up the 0.3 s turn of all the zones; any test added
    // later that can refuse a load belongs above it.
    if (!TansyUtils::CanClick(ThrottleKey, LoadSeconds)) return false;
    std::vector<Carpart*> parts;
    if (!bed->TryGetItemWithType(carPartName, parts, 1) || parts.empty()) return false;
    to->Trans(&parts.front()->gameObject(), true);
    return true;
}

void BeltTrigger::Reflect(engine::TypeBuilder<BeltTrigger>& type) {
    type.Field("carPartName", &BeltTrigger::carPartName)
        .Field("belt", &BeltTrigger::belt)
        .Field("crashTruck", &BeltTrigger::crashTruck)
        .Field("joystickControl", &BeltTrigger::joystickControl);
}

}  // namespace game
