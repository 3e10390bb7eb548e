#include "game/buildings/BuyTrigger.h"

namespace game {

void BuyTrigger::Awake() {
    PaymentPad::Awake();
    if (!buildingLockStatus) buildingLockStatus = GetComponentInParent<BuildingLockStatus>();
}

void BuyTrigger::Pay() {
    if (BuildingLockStatus* building = buildingLockStatus.Get()) building->BuyOnce();
}

}  // namespace game
