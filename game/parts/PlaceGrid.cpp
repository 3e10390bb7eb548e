#include "game/parts/PlaceGrid.h"

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/TypeRegistry.h"

// Slot counts are whole numbers: scene data writes them as [x, y, z] and the console as "(x, y, z)", and a
// fraction or a number beyond an int is refused rather than rounded.
template <>
struct engine::FieldTraits<glm::ivec3> {
    static constexpr FieldKind kind = FieldKind::Vector;
    static FieldJson ToJson(const glm::ivec3& v) { return FieldJson::array({v.x, v.y, v.z}); }
    static bool FromJson(const FieldJson& j, glm::ivec3& v, const RefResolver*) {
        if (!j.is_array() || j.size() != 3) return false;
        glm::ivec3 out{};
        for (int i = 0; i < 3; ++i) {
            if (!j[static_cast<size_t>(i)].is_number_integer()) return false;
            if (!detail::NumberFromJson(j[static_cast<size_t>(i)], out[i])) return false;
        }
        v = out;
        return true;
    }
    static std::string ToText(const glm::ivec3& v) {
        return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
    }
    static bool FromText(std::string_view s, glm::ivec3& v) {
        const std::vector<std::string> parts = detail::SplitVectorText(s);
        if (parts.size() != 3) return false;
        glm::ivec3 out{};
        for (int i = 0; i < 3; ++i) {
            int64_t x = 0;
            if (!detail::ParseInt64(parts[static_cast<size_t>(i)], x) || !detail::IntFits<int>(x))
                return false;
            out[i] = static_cast<int>(x);
        }
        v = out;
        return true;
    }
};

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
    type.Field("itemSize", &PlaceGrid::itemSize)
        .Field("offsetSize", &PlaceGrid::offsetSize)
        .Field("gridSize", &PlaceGrid::gridSize);
}

}  // namespace game
