#pragma once
// A layout tool for content: lays its children out on a grid of gridX columns of gridZ places, column i at
// x = offsetX·i and place j at z = −offsetZ·j, in child order. Nothing in the game calls it while playing.

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class StandGroup : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<StandGroup>& type);

    /// Child k = i·gridZ + j (i < gridX, j < gridZ) goes to local (offsetX·i, 0, −offsetZ·j); children beyond
    /// gridX·gridZ stay where they are.
    void ApplyOffset();

    /* FIELDS */
    float offsetX = 0.5f;
    float offsetZ = 0.5f;
    int gridX = 10;
    int gridZ = 10;
};

}  // namespace game
