#pragma once
// Removes its object a set time after it starts: the one-shot effects (unlock bursts, level-up sparkles)
// clean up after themselves.

#include "engine/core/Component.h"

namespace game {

class SelfDestroyTimer : public engine::Component {
  public:
    /// Schedules the removal.
    void Start() override;

    /* FIELDS */
    /// Seconds of game time the object lives after its first frame.
    float lifetime = 2.0f;
};

}  // namespace game
