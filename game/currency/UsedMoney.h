#pragma once
// A spent note from the pool, flying from high above in an arc into what is being paid for, and back into
// the pool on arrival.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class UsedMoney : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<UsedMoney>& type);
    /// Places the note at `start` and flies it to `end` after `delay` seconds (see FlyIntoPool).
    void Fly(const engine::Vec3& start, const engine::Vec3& end, float delay);
};

}  // namespace game
