/*
 * Offers a pack only after two checks, that a purchase manager exists and that the product is
 * still available; a failed check is logged and ends the call.
 */
#include "game/monetization/SmallShopPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/core/GameData.h"
#include "game/monetization/IapManager.h"

namespace game {

void SmallShopPanel::ShowShop(const std::string& iapKey) {
    IapManager* iap = IapManager::Instance();
    if (iap == nullptr) {
        engine::Log::Warning("SmallShopPanel: no purchase manager; " + iapKey + " is not offered");
        return;
    }
    if (!iap->IsProductAvailable(iapKey)) {
        engine::Log::Info("SmallShopPanel: " + iapKey + " is owned already; not offered");
        return;
    }
    // The report goes out before BuyProduct, so an offer is counted whatever becomes of the
    // purchase.
    GameData::ReportAnalyticsCustom("smallShopShow", GameData::WithTimeAndDay({{"iapkey", iapKey}}));
    iap->BuyProduct(iapKey);
}

void SmallShopPanel::Reflect(engine::TypeBuilder<SmallShopPanel>&) {}

}  // namespace game
