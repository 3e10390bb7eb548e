#pragma once
// Placed in the game scene: makes the game's managers when the scene wakes, so the economy and the game data
// run (launch and day counting, the new player's coins) before the first building or counter asks for them.

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class ManagerBootstrap : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<ManagerBootstrap>& type);
    void Awake() override;
};

}  // namespace game
