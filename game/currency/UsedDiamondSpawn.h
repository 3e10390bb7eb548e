#pragma once
// Shows a diamond payment: one spent diamond per diamond flies from high above into what is being paid for,
// all at once, and the amount shows as "-<diamonds>" above it.

#include <map>
#include "engine/core/CoreFwd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class UsedDiamondSpawn {
  public:
    /// One pooled diamond per diamond of `money` (at most MaxFlyingDiamonds), from the target + world up x
    /// 20..25 + world right x 5..8; the text on channel 1 one unit above the target. A null transform or a
    /// negative amount is logged and skipped.
    static void SpawnMoney(int money, const engine::Transform* transform);

    /// Most diamonds one payment flies: the flight only shows the payment, a larger one needs no more.
    static constexpr int MaxFlyingDiamonds = 60;
    static constexpr const char* UseDiamondPath = "Entities/Prefabs/Money/useDiamond";
};

}  // namespace game
