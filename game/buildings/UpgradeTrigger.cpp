/*
 * Connects a payment pad to one building: Awake settles which BuildingUpdateStatus is paid,
 * keeping a reference that is already set, and a Pay call passes one BuyOnce to it or does nothing
 * without a building.
 */
#include "game/buildings/UpgradeTrigger.h"
#include "engine/core/Reflect.h"
#include "game/buildings/BuildingUpdateStatus.h"

namespace game {

void UpgradeTrigger::Awake() {
    PaymentPad::Awake();
    if (!buildingUpdateStatus) buildingUpdateStatus = GetComponentInParent<BuildingUpdateStatus>();
}

void UpgradeTrigger::Pay() {
    if (BuildingUpdateStatus* building = buildingUpdateStatus.Get()) building->BuyOnce();
}

void UpgradeTrigger::Reflect(engine::TypeBuilder<UpgradeTrigger>& type) {
    type.Base<PaymentPad>().Field("buildingUpdateStatus", &UpgradeTrigger::buildingUpdateStatus);
}

}  // namespace game
