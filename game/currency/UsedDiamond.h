#pragma once
// A spent diamond from the pool, flying from high above in an arc into what is being paid for, and back
// into the pool on arrival. Diamonds fly at once, without the notes' staggered start.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class UsedDiamond : public engine::Component {
  public:
    /// Places the diamond at `start` and flies it to `end` at once (see FlyIntoPool).
    void Fly(const engine::Vec3& start, const engine::Vec3& end);
};

}  // namespace game
