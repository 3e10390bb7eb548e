#pragma once
// The small shop offered by the VIP pads.

#include <string>

#include "engine/core/Component.h"

namespace game {

class SmallShopPanel : public engine::Component {
  public:
    /// Offers the pack `iapKey` (through the platform's purchase dialog).
    static void ShowShop(const std::string& iapKey);
};

}  // namespace game
