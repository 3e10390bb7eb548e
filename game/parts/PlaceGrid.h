#pragma once
// The slot geometry of a part storage's stacking grid. The grid's object is the parent of every stored part;
// slots fill floor by floor, and the slot above slot i is i + (slots per floor).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class PlaceGrid : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<PlaceGrid>& type);

    void SetGridSize(const glm::ivec3& tempGridSize) { gridSize = tempGridSize; }
    /// x·y·z.
    int GetCellCount() const { return gridSize.x * gridSize.y * gridSize.z; }
    /// The integer cell of slot `index`. Rows hold gridSize.z slots along x, so for a grid that is not square
    /// a floor's cells reach z = (slots per floor − 1) div gridSize.z.
    glm::ivec3 GetPlaceWithIndex(int index) const;
    /// The centre of slot `index` in the grid's local space.
    engine::Vec3 GetLocalPosition(int index) const;
    /// The same point in world space.
    engine::Vec3 GetWorldPosition(int index) const;
    /// The slot directly above `index`.
    int GetUpFloorIndex(int index) const { return index + FloorSize(); }
    /// Slots per floor (x·z).
    int FloorSize() const { return gridSize.x * gridSize.z; }

    /* FIELDS */
    engine::Vec3 itemSize{0.2f, 0.2f, 0.4f};
    engine::Vec3 offsetSize{0.03f, 0.0f, 0.03f};
    /// Slot counts x, y (floors), z: from the scene ("gridSize": [3, 2, 2]) or SetGridSize; (0, 0, 0) until
    /// then.
    glm::ivec3 gridSize{0, 0, 0};
};

}  // namespace game
