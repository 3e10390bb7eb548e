/*
 * Moves an object's existing children to grid places by child index; it creates none and moves
 * none until ApplyOffset is called.
 */
#include "game/parts/StandGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace game {

void StandGroup::ApplyOffset() {
    const engine::GameObject& go = gameObject();
    const int count = static_cast<int>(go.ChildCount());
    for (int i = 0; i < gridX; ++i) {
        for (int j = 0; j < gridZ; ++j) {
            const int k = i * gridZ + j;
            // k rises by one per step through both loops, so the first index past the last child
            // ends the layout. With gridZ 10, i = 2 and j = 3 give k = 23.
            if (k >= count) return;
            go.Child(static_cast<size_t>(k))
                ->transform()
                .SetLocalPosition(
                    engine::Vec3(offsetX * static_cast<float>(i), 0, -offsetZ * static_cast<float>(j)));
        }
    }
}

void StandGroup::Reflect(engine::TypeBuilder<StandGroup>& type) {
    type.Field("offsetX", &StandGroup::offsetX)
        .Field("offsetZ", &StandGroup::offsetZ)
        .Field("gridX", &StandGroup::gridX)
        .Field("gridZ", &StandGroup::gridZ);
}

}  // namespace game
