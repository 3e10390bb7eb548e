/*
 * Opens the small shop for the pad's iapKey when the FillPad base calls Complete.
 */
#include "game/buildings/VipShopTrigger.h"

#include "engine/core/Reflect.h"
#include "game/monetization/SmallShopPanel.h"

namespace game {

void VipShopTrigger::Complete() {
    SmallShopPanel::ShowShop(iapKey);
}

void VipShopTrigger::Reflect(engine::TypeBuilder<VipShopTrigger>& type) {
    type.Base<FillPad>().Field("iapKey", &VipShopTrigger::iapKey);
}

}  // namespace game
