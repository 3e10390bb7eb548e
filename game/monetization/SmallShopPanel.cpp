#include "game/monetization/SmallShopPanel.h"

#include "game/monetization/IapManager.h"

namespace game {

void SmallShopPanel::ShowShop(const std::string& iapKey) {
    if (IapManager* iap = IapManager::Instance()) iap->BuyProduct(iapKey);
}

}  // namespace game
