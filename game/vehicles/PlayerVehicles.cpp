#include "game/vehicles/PlayerVehicles.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RunState.h"
#include "engine/core/Runtime.h"
#include "game/vehicles/TruckHead.h"

namespace game {

namespace {

// The transport truck: a 2.4 m wide tractor and a trailer hanging 3.3 m behind its centre, which cuts
// inside the tractor's line in a turn.
constexpr float TruckPathRadius = 2.5f;
constexpr float TruckNarrowRadius = 1.4f;

bool UnderControl(const TruckHead& head) {
    return head.isControl && head.IsActiveAndEnabled() && !head.IsDestroying();
}

// The head found last: drive-to asks every frame, and searching every object of the scenes each time cost
// more than the drive itself.
struct PlayerVehiclesLastControlled {
    engine::Ref<TruckHead> head;
};

}  // namespace

DrivenVehicle PlayerVehicles::Controlled(const engine::Runtime& runtime) {
    PlayerVehiclesLastControlled* last = nullptr;
    if (engine::Runtime::Current() == &runtime)
        last = engine::RunState<PlayerVehiclesLastControlled>::Current();
    if (last != nullptr) {
        if (TruckHead* head = last->head.Get(); head != nullptr && UnderControl(*head))
            return {&head->gameObject(), TruckPathRadius, TruckNarrowRadius};
    }
    for (TruckHead* head : runtime.FindObjectsOfType<TruckHead>()) {
        if (UnderControl(*head)) {
            if (last != nullptr) last->head = head;
            return {&head->gameObject(), TruckPathRadius, TruckNarrowRadius};
        }
    }
    return {};
}

bool PlayerVehicles::AnyInScene(const engine::Runtime& runtime) {
    return !runtime.FindObjectsOfType<TruckHead>(true).empty();
}

}  // namespace game
