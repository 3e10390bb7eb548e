#include "game/buildings/UpgradeTrigger.h"

namespace game {

void UpgradeTrigger::Awake() {
    PaymentPad::Awake();
    if (!buildingUpdateStatus) buildingUpdateStatus = GetComponentInParent<BuildingUpdateStatus>();
}

void UpgradeTrigger::Pay() {
    if (BuildingUpdateStatus* building = buildingUpdateStatus.Get()) building->BuyOnce();
}

}  // namespace game
