#include "game/parts/PlaceGrid.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace game {

glm::ivec3 PlaceGrid::GetPlaceWithIndex(int index) const {
    const int floorSize = FloorSize();
    // A grid without slots (not set up in the scene) puts everything at the origin instead of dividing by 0.
    if (floorSize <= 0 || gridSize.z <= 0 || index < 0) return {0, 0, 0};
    const int y = index / floorSize;
    const int r = index % floorSize;
    return {r % gridSize.z, y, r / gridSize.z};
}

engine::Vec3 PlaceGrid::GetLocalPosition(int index) const {
    const engine::Vec3 cell(GetPlaceWithIndex(index));
    return itemSize * cell + offsetSize * cell + itemSize * 0.5f;
}

engine::Vec3 PlaceGrid::GetWorldPosition(int index) const {
    return transform().TransformPoint(GetLocalPosition(index));
}

void PlaceGrid::Reflect(engine::TypeBuilder<PlaceGrid>& type) {
    type.Field("itemSize", &PlaceGrid::itemSize).Field("offsetSize", &PlaceGrid::offsetSize);
}

}  // namespace game
