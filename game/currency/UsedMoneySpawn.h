#pragma once
// Shows a payment: spent notes for the amount fly from high above into what is being paid for, and the amount
// shows as "-$<money>" above it.

#include <map>
#include "engine/core/CoreFwd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class UsedMoneySpawn {
  public:
    /// One pooled note per unit of each denomination of `money` (see SplitMoney), each starting at the target
    /// + world up x 20..25 + world right x 5..8 after a random 0..0.2 s; the text on channel 1 one unit above
    /// the target. A null transform or a negative amount is logged and skipped.
    static void SpawnMoney(int money, const engine::Transform* transform);
};

}  // namespace game
