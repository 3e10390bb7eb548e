#pragma once
// The VIP shop pad: once the player's truck has stood still on it for fillTime seconds it opens the small
// shop for iapKey. It is the VIP pad of a building bought with a purchase, or stands alone.

#include <string>

#include "engine/core/ReflectFwd.h"
#include "game/buildings/FillPad.h"

namespace game {

class VipShopTrigger : public FillPad {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<VipShopTrigger>& type);
    /* FIELDS */
    /// The shop item to offer.
    std::string iapKey;

  protected:
    void Complete() override;
};

}  // namespace game
