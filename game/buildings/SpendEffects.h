#pragma once
// The money shown flying into a building being paid for, and the floating texts of the pads, in one place so
// the pads and the building states do not each know the currency code's spawners.

#include <string>

#include "engine/core/CoreFwd.h"
#include "engine/core/Math.h"

namespace game {

class SpendEffects {
  public:
    /// Spent notes worth `amount` coins fly into `target` (and "-$amount" rises above it).
    static void Coins(int amount, engine::GameObject* target);
    /// `amount` spent diamonds fly into `target` (and "-amount" rises above it).
    static void Diamonds(int amount, engine::GameObject* target);
    /// A floating text rising from `worldPosition` in the style of `channel`.
    static void Text(const std::string& text, engine::Vec3 worldPosition, int channel);
};

}  // namespace game
