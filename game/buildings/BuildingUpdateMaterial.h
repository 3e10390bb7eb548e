#pragma once
// Swaps a building mesh's material by the building's level: materials[level - 1], the first for level 1. A
// level without an entry keeps the material it has.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/render/RenderFwd.h"
#include "engine/render/RenderTypes.h"
#include "game/buildings/BuildingsFwd.h"

namespace game {

/// One level's look of a mesh: the shader, the colour and the texture of its material.
struct LevelMaterial {
    engine::ShaderKind shader = engine::ShaderKind::Standard;
    engine::Color color = engine::Color::White();
    /// Texture resource path; "" for none.
    std::string texture;
    bool operator==(const LevelMaterial&) const = default;
};

class BuildingUpdateMaterial : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<BuildingUpdateMaterial>& type);
    /// Finds the renderer and the building, listens to building status changes.
    void Awake() override;
    /// Reads the level and applies its material.
    void Start() override;

    /// Re-reads the level and applies its material when it changed.
    void OnBuildingStatusChange();
    /// Gives the renderer the material of `level`; nothing for a level without an entry.
    void ApplyMaterial(int level);

    /* FIELDS */
    std::vector<LevelMaterial> materials;
    /// The nearest BuildingName among the parents (found when unset).
    engine::Ref<BuildingName> buildingName;
    int32_t currentLevel = -1;
    /// The renderer on this object (found when unset).
    engine::Ref<engine::MeshRenderer> meshRenderer;

  private:
    int ReadLevel();
};

}  // namespace game

namespace engine {

/// Written as {"shader": "Standard", "color": [r, g, b, a], "texture": "Textures/Brick"}; every key optional.
template <>
struct FieldTraits<game::LevelMaterial> {
    static constexpr FieldKind kind = FieldKind::Other;
    static FieldJson ToJson(const game::LevelMaterial& m);
    static bool FromJson(const FieldJson& j, game::LevelMaterial& m, const RefResolver* r);
    static std::string ToText(const game::LevelMaterial& m);
    static bool FromText(std::string_view s, game::LevelMaterial& m);
};
template <>
struct FieldOpsFor<game::LevelMaterial> {
    static const FieldOps& Get();
};

}  // namespace engine
