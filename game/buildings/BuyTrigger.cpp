/*
 * Each payment tick of the base pad becomes one BuyOnce() on the building above this object;
 * without a building the tick does nothing, though the base still counts it.
 */
#include "game/buildings/BuyTrigger.h"
#include "engine/core/Reflect.h"
#include "game/buildings/BuildingLockStatus.h"

namespace game {

void BuyTrigger::Awake() {
    PaymentPad::Awake();
    if (!buildingLockStatus) buildingLockStatus = GetComponentInParent<BuildingLockStatus>();
}

void BuyTrigger::Pay() {
    if (BuildingLockStatus* building = buildingLockStatus.Get()) building->BuyOnce();
}

void BuyTrigger::Reflect(engine::TypeBuilder<BuyTrigger>& type) {
    type.Base<PaymentPad>().Field("buildingLockStatus", &BuyTrigger::buildingLockStatus);
}

}  // namespace game
