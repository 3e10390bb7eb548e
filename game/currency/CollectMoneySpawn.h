#pragma once
// Lays runner notes out under an anchor of the runner track, taken from the object pool.

#include <vector>

#include "engine/core/CoreFwd.h"
#include "engine/core/Ref.h"

namespace game {

class CollectMoney;

class CollectMoneySpawn {
  public:
    /// Notes for `money` under `transform`: each parented to it at its position + (x, 0, z), x and z in
    /// -2..2, turned to a random yaw. A null transform or a negative amount is logged and skipped.
    static void SpawnMoney(int money, engine::Transform* transform);
    /// The same, returning the notes.
    static std::vector<engine::Ref<CollectMoney>> SpawnMoney2(int money, engine::Transform* transform);
};

}  // namespace game
