#pragma once
// Turns an amount of coins into money pickups scattered on the ground (a sale, the crusher, a daily reward,
// the starting pile), and shows the amount as floating text.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace game {

class Money;

class MoneySpawn {
  public:
    /// Scatters pickups for `money` around `transform` and shows "$<money>" one unit above it, on
    /// floating-text channel 10 for special money, else 0. A null transform or a negative amount is logged
    /// and skipped.
    static void SpawnMoney(int money, const engine::Transform* transform, bool isSpeicalMoney);
    /// The same around a world position.
    static void SpawnMoney(int money, const engine::Vec3& position, bool isSpeicalMoney);
    /// Scatters the pickups without text and returns them, so that the caller can follow each OnHit.
    static std::vector<engine::Ref<Money>> SpawnMoney2(int money, const engine::Transform* transform);
    /// Only the text "$<money>" one unit above `transform`, on channel 2 (a price).
    static void PriceShow(int money, const engine::Transform* transform);

  private:
    // Each pickup at the anchor + (x, 2 + y, z), x and z in -1..1, y in 0..6, unrotated.
    static std::vector<engine::Ref<Money>> Scatter(int money, const engine::Vec3& anchor);
};

}  // namespace game
