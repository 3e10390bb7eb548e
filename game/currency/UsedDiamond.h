#pragma once
// A spent diamond from the pool, flying from high above in an arc into what is being paid for, and back
// into the pool on arrival. Diamonds fly at once, without the notes' staggered start.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class UsedDiamond : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<UsedDiamond>& type);
    /// Places the diamond at `start` and flies it to `end` at once (see FlyIntoPool).
    void Fly(const engine::Vec3& start, const engine::Vec3& end);
};

}  // namespace game
