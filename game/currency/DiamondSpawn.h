#pragma once
// Stacks diamond pickups where a factory-built car was sold.

#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace game {

class CollectDiamond;

class DiamondSpawn {
  public:
    /// Diamond i of `diamond` at the anchor + (x, 0.5 i, z), x and z each -1 or 0. More than MaxStacked
    /// diamonds become MaxStacked pickups sharing the amount. Returns the pickups; a null transform or a
    /// negative amount is logged and skipped.
    static std::vector<engine::Ref<CollectDiamond>> SpawnDiamond(const engine::Transform* transform,
                                                                 int diamond);

    static constexpr int MaxStacked = 20;
    static constexpr const char* DiamondPath = "Entities/Prefabs/Money/diamond";
};

}  // namespace game
