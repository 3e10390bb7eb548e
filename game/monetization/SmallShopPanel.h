#pragma once
// The small shop offered by the VIP pads. For now it has no panel of its own: ShowShop offers the pack
// straight through IapManager::BuyProduct, so the player answers the store's own confirm dialog (on desktop
// the stand-in store's confirm/cancel dialog). A pack that is owned, or contained in an owned pack, is not
// offered again.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class SmallShopPanel : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<SmallShopPanel>& type);
    /// Offers the pack `iapKey` (through the platform's purchase dialog) and reports "smallShopShow" with
    /// "iapkey", "time" and "day"; nothing for a pack that is not available.
    static void ShowShop(const std::string& iapKey);
};

}  // namespace game
