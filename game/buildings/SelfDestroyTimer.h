#pragma once
// Removes its object a set time after it starts: the one-shot effects (unlock bursts, level-up sparkles)
// clean up after themselves.

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class SelfDestroyTimer : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<SelfDestroyTimer>& type);
    /// Schedules the removal.
    void Start() override;

    /* FIELDS */
    /// Seconds of game time the object lives after its first frame.
    float lifetime = 2.0f;
};

}  // namespace game
