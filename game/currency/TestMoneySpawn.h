#pragma once
// A developer aid placed in test scenes: spawns a pile of money at its own position.

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class TestMoneySpawn : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<TestMoneySpawn>& type);
    /// MoneySpawn.SpawnMoney(money) at this object's position, not special.
    void SpawnMoney();

    /* FIELDS */
    int money = 10000;
};

}  // namespace game
