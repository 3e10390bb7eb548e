#include "game/vehicles/PlayerVehicles.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/vehicles/TruckHead.h"

namespace game {

namespace {

// The transport truck: a 2.4 m wide tractor and a trailer hanging 3.3 m behind its centre, which cuts
// inside the tractor's line in a turn.
constexpr float TruckPathRadius = 2.5f;
constexpr float TruckNarrowRadius = 1.4f;

}  // namespace

DrivenVehicle PlayerVehicles::Controlled(const engine::Runtime& runtime) {
    for (TruckHead* head : runtime.FindObjectsOfType<TruckHead>()) {
        if (head->isControl && head->IsActiveAndEnabled() && !head->IsDestroying())
            return {&head->gameObject(), TruckPathRadius, TruckNarrowRadius};
    }
    return {};
}

bool PlayerVehicles::AnyInScene(const engine::Runtime& runtime) {
    return !runtime.FindObjectsOfType<TruckHead>(true).empty();
}

}  // namespace game
