#include "game/vehicles/PlayerVehicles.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RunState.h"
#include "engine/core/Runtime.h"
#include "game/vehicles/CrashTruck.h"
#include "game/vehicles/TruckHead.h"

namespace game {

namespace {

// The transport truck: a 2.4 m wide tractor and a trailer hanging 3.3 m behind its centre, which cuts
// inside the tractor's line in a turn.
constexpr float TruckPathRadius = 2.5f;
constexpr float TruckNarrowRadius = 1.4f;
// The crushing truck: 2.6 m wide with its rollers, no trailer.
constexpr float CrashTruckPathRadius = 2.0f;
constexpr float CrashTruckNarrowRadius = 1.5f;

template <typename T>
bool UnderControl(const T& vehicle) {
    return vehicle.isControl && vehicle.IsActiveAndEnabled() && !vehicle.IsDestroying();
}

// The head found last: drive-to asks every frame, and searching every object of the scenes each time cost
// more than the drive itself.
struct PlayerVehiclesLastControlled {
    engine::Ref<TruckHead> head;
    engine::Ref<CrashTruck> crashTruck;
};

}  // namespace

DrivenVehicle PlayerVehicles::Controlled(const engine::Runtime& runtime) {
    PlayerVehiclesLastControlled* last = nullptr;
    if (engine::Runtime::Current() == &runtime)
        last = engine::RunState<PlayerVehiclesLastControlled>::Current();
    if (last != nullptr) {
        if (TruckHead* head = last->head.Get(); head != nullptr && UnderControl(*head))
            return {&head->gameObject(), TruckPathRadius, TruckNarrowRadius};
        if (CrashTruck* truck = last->crashTruck.Get(); truck != nullptr && UnderControl(*truck))
            return {&truck->gameObject(), CrashTruckPathRadius, CrashTruckNarrowRadius};
    }
    for (TruckHead* head : runtime.FindObjectsOfType<TruckHead>()) {
        if (UnderControl(*head)) {
            if (last != nullptr) last->head = head;
            return {&head->gameObject(), TruckPathRadius, TruckNarrowRadius};
        }
    }
    for (CrashTruck* truck : runtime.FindObjectsOfType<CrashTruck>()) {
        if (UnderControl(*truck)) {
            if (last != nullptr) last->crashTruck = truck;
            return {&truck->gameObject(), CrashTruckPathRadius, CrashTruckNarrowRadius};
        }
    }
    return {};
}

bool PlayerVehicles::AnyInScene(const engine::Runtime& runtime) {
    return !runtime.FindObjectsOfType<TruckHead>(true).empty() ||
           !runtime.FindObjectsOfType<CrashTruck>(true).empty();
}

}  // namespace game
