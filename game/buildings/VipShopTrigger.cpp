#include "game/buildings/VipShopTrigger.h"

#include "game/monetization/SmallShopPanel.h"

namespace game {

void VipShopTrigger::Complete() {
    SmallShopPanel::ShowShop(iapKey);
}

}  // namespace game
