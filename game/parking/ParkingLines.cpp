/*
 * Carries the zone's truck flag over to the look of the line meshes. Start resolves the zone and
 * the meshes, then Update polls the flag and calls Show only when it differs from
 * isLastTruckTriggering. A missing zone counts as an empty one.
 */
#include "game/parking/ParkingLines.h"

#include "engine/core/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "game/parking/ParkingTrigger.h"

namespace game {

void ParkingLines::Start() {
    if (!parkingTrigger) parkingTrigger = GetComponent<ParkingTrigger>();
    if (!parkingTrigger) parkingTrigger = gameObject().GetComponentInParent<ParkingTrigger>();
    if (lineMeshs.empty()) {
        for (engine::MeshRenderer* mesh : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
            lineMeshs.emplace_back(mesh);
    }
    const ParkingTrigger* zone = parkingTrigger.Get();
    // With an empty zone this stores true, so an Update that still reads false sees a change and
    // applies idleColor through Show.
    isLastTruckTriggering = !(zone != nullptr && zone->isTruckTriggering);
}

void ParkingLines::Update() {
    const ParkingTrigger* zone = parkingTrigger.Get();
    const bool now = zone != nullptr && zone->isTruckTriggering;
    if (now == isLastTruckTriggering) return;
    isLastTruckTriggering = now;
    Show(now);
}

void ParkingLines::Show(bool active) {
    for (const auto& ref : lineMeshs) {
        engine::MeshRenderer* mesh = ref.Get();
        if (mesh == nullptr) continue;
        mesh->SetFloat(CONST_IS_ANI_, active ? 1.0f : 0.0f);
        mesh->color = active ? activeColor : idleColor;
    }
}

// Leaves the colours and isLastTruckTriggering alone, so the value written here lasts until the
// zone's state next changes and Show overwrites it.
void ParkingLines::SetValue() {
    for (const auto& ref : lineMeshs) {
        if (engine::MeshRenderer* mesh = ref.Get()) mesh->SetFloat(CONST_IS_ANI_, 1.0f);
    }
}

void ParkingLines::Reflect(engine::TypeBuilder<ParkingLines>& type) {
    type.Field("parkingTrigger", &ParkingLines::parkingTrigger)
        .Field("lineMeshs", &ParkingLines::lineMeshs)
        .Field("isLastTruckTriggering", &ParkingLines::isLastTruckTriggering)
        .Field("idleColor", &ParkingLines::idleColor)
        .Field("activeColor", &ParkingLines::activeColor);
}

}  // namespace game
