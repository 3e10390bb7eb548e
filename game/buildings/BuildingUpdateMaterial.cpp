/*
 * Shows a building's level in its look by copying shader, colour and texture from a list onto a
 * mesh renderer. Awake finds the renderer and the BuildingName and starts listening, Start applies
 * the first look, and later events repaint only when the level read from GameData differs from
 * currentLevel. The second half turns a LevelMaterial into JSON or text and back.
 */
#include "game/buildings/BuildingUpdateMaterial.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "game/buildings/BuildingName.h"
#include "game/core/GameData.h"

namespace game {

void BuildingUpdateMaterial::Awake() {
    if (!meshRenderer) meshRenderer = GetComponent<engine::MeshRenderer>();
    if (!buildingName) buildingName = GetComponentInParent<BuildingName>();
    GameData::OnBuildingStatusChange.Connect(this, [this] { OnBuildingStatusChange(); });
}

void BuildingUpdateMaterial::Start() {
    currentLevel = ReadLevel();
    ApplyMaterial(currentLevel);
}

// Without a BuildingName, or with an empty name, the level is 1, so GameData is not asked for an
// empty key.
int BuildingUpdateMaterial::ReadLevel() {
    BuildingName* name = buildingName.Get();
    if (name == nullptr) return 1;
    const std::string& key = name->GetBuildingName();
    return key.empty() ? 1 : GameData::GetBuildingLevelData(key);
}

void BuildingUpdateMaterial::OnBuildingStatusChange() {
    const int level = ReadLevel();
    // The event carries no building, so it also arrives when others change; the comparison avoids
    // setting the same material again.
    if (level == currentLevel) return;
    currentLevel = level;
    ApplyMaterial(level);
}

void BuildingUpdateMaterial::ApplyMaterial(int level) {
    engine::MeshRenderer* renderer = meshRenderer.Get();
    // Level 0 has to be stopped before the subtraction, which would turn it into a huge index.
    // With three materials, level 3 takes materials[2] and level 4 leaves the renderer as it is.
    if (renderer == nullptr || level < 1 || static_cast<size_t>(level) > materials.size()) return;
    const LevelMaterial& m = materials[static_cast<size_t>(level - 1)];
    renderer->shader = m.shader;
    renderer->color = m.color;
    renderer->texture = m.texture;
}

void BuildingUpdateMaterial::Reflect(engine::TypeBuilder<BuildingUpdateMaterial>& type) {
    type.Field("materials", &BuildingUpdateMaterial::materials)
        .Field("buildingName", &BuildingUpdateMaterial::buildingName)
        .Field("currentLevel", &BuildingUpdateMaterial::currentLevel)
        .Field("meshRenderer", &BuildingUpdateMaterial::meshRenderer);
}

}  // namespace game

namespace engine {

FieldJson FieldTraits<game::LevelMaterial>::ToJson(const game::LevelMaterial& m) {
    FieldJson j = FieldJson::object();
    j["shader"] = FieldTraits<ShaderKind>::ToJson(m.shader);
    j["color"] = FieldTraits<Color>::ToJson(m.color);
    j["texture"] = m.texture;
    return j;
}

bool FieldTraits<game::LevelMaterial>::FromJson(const FieldJson& j, game::LevelMaterial& m,
                                                const RefResolver* r) {
    if (!j.is_object()) return false;
    // Reading goes into a fresh value that replaces m only at the end: a failure leaves m
    // untouched, and a missing key gives the default, not m's old value.
    game::LevelMaterial out;
    if (auto it = j.find("shader"); it != j.end() && !FieldTraits<ShaderKind>::FromJson(*it, out.shader, r))
        return false;
    if (auto it = j.find("color"); it != j.end() && !FieldTraits<Color>::FromJson(*it, out.color, r))
        return false;
    if (auto it = j.find("texture");
        it != j.end() && !FieldTraits<std::string>::FromJson(*it, out.texture, r))
        return false;
    m = std::move(out);
    return true;
}

bool FieldTraits<game::LevelMaterial>::FromText(std::string_view s, game::LevelMaterial& m) {
    // The last argument turns off parse exceptions, so malformed text comes back as a discarded
    // value.
    const FieldJson j = FieldJson::parse(s, nullptr, false);
    if (j.is_discarded()) return false;
    return FromJson(j, m, nullptr);
}

std::string FieldTraits<game::LevelMaterial>::ToText(const game::LevelMaterial& v) {
    return ToJson(v).dump();
}

const FieldOps& FieldOpsFor<game::LevelMaterial>::Get() {
    return detail::TraitsOps<game::LevelMaterial>::ops;
}

}  // namespace engine
