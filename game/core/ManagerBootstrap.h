#pragma once
// Placed in the game scene: makes the game's managers when the scene wakes, so the economy and the game data
// run (launch and day counting, the new player's coins) before the first building or counter asks for them.

#include "engine/core/Component.h"

namespace game {

class ManagerBootstrap : public engine::Component {
  public:
    void Awake() override;
};

}  // namespace game
