/*
 * Turns a car status into three shader parameters and writes them, with a random dirt pattern, to
 * one renderer. A status goes through StatusTargets to SetValue, which stores the targets and
 * either shows them at once or starts a rise that Update carries on frame by frame. Without a
 * renderer the targets are still stored, but nothing is drawn. ChangeMaterial works apart from
 * this: it replaces shader, colour and texture and leaves the targets alone.
 */
#include "game/cars/CarMaterial.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"
#include "engine/render/MeshRenderer.h"

namespace game {

std::string CarMaterial::MaterialPath(int matNo) {
    return "Entities/Materials/Car/Car" + std::to_string(matNo) + "Mat";
}

// Going from Dirty to Clean, Painted and Sticked, one more component reaches 1 at each stage.
std::optional<engine::Vec3> CarMaterial::StatusTargets(CarStatus state) {
    switch (state) {
        case CarStatus::Dirty:
            return engine::Vec3(0, 0, 0);
        case CarStatus::Clean:
            return engine::Vec3(0, 1, 0);
        case CarStatus::Painted:
            return engine::Vec3(1, 1, 0);
        case CarStatus::Sticked:
            return engine::Vec3(1, 1, 1);
        case CarStatus::Crashed: {
            // Drawn in separate statements so that metal takes the first number: C++ leaves the
            // evaluation order of function arguments open. Draws of 0.2 and 0.6 give (0.2, 0.6,
            // 0).
            const float metal = engine::Random::Range(0.0f, 1.0f);
            const float dirt = engine::Random::Range(0.3f, 1.0f);
            return engine::Vec3(metal, dirt, 0);
        }
        // Cleaning, Painting, Sticking, Selling, Sold and Any end here. They return none rather
        // than zeros, because (0, 0, 0) is the dirty look.
        default:
            return std::nullopt;
    }
}

// Looks the renderer up on first need and keeps it in bodyMeshRenderer; a failed lookup is tried
// again on the next call, so callers must handle null.
engine::MeshRenderer* CarMaterial::Renderer() {
    if (engine::MeshRenderer* r = bodyMeshRenderer.Get()) return r;
    engine::MeshRenderer* r = GetComponent<engine::MeshRenderer>();
    bodyMeshRenderer = r;
    return r;
}

void CarMaterial::Awake() {
    if (Renderer() == nullptr)
        engine::Log::Warning("CarMaterial on '" + gameObject().Name() + "' has no mesh renderer to paint");
    RandomizeDirt();
    // A status without targets never reaches SetValue, so a car given only such a status still
    // starts dirty.
    if (!valueSet_) SetValue(0, 0, 0, false);
}

void CarMaterial::RandomizeDirt() {
    engine::MeshRenderer* r = Renderer();
    // Drawn even without a renderer, so that a car draws the same numbers whatever its meshes.
    const float c1 = engine::Random::Range(0.0f, 1.0f);
    const float c2 = engine::Random::Range(0.0f, 1.0f);
    const float x = engine::Random::Range(-1.0f, 1.0f);
    const float y = engine::Random::Range(-1.0f, 1.0f);
    const float z = engine::Random::Range(-1.0f, 1.0f);
    const float w = engine::Random::Range(0.1f, 1.0f);
    if (r == nullptr) return;
    r->SetFloat(DIRTY_COLOR1_VALUE, c1);
    r->SetFloat(DIRTY_COLOR2_VALUE, c2);
    r->SetVector(RANDOM_DIRT, engine::Vec4(x, y, z, w));
}

void CarMaterial::Show(float metal, float dirt, float decal) {
    engine::MeshRenderer* r = Renderer();
    if (r == nullptr) return;
    r->SetFloat(METAL_VALUE, metal);
    r->SetFloat(DIRT_VALUE, dirt);
    r->SetFloat(DECAL_VALUE, decal);
}

void CarMaterial::SetCarStatus(CarStatus state, bool withAni) {
    if (const std::optional<engine::Vec3> t = StatusTargets(state)) SetValue(t->x, t->y, t->z, withAni);
}

void CarMaterial::SetValue(float toMetal, float toDirt, float toDecal, bool withAni) {
    valueSet_ = true;
    metalValue = toMetal;
    dirtValue = toDirt;
    decalValue = toDecal;
    // A zero or negative aniTotalTime shows the targets at once, even when an animation was asked
    // for.
    if (withAni && aniTotalTime > 0) {
        aniTime = 0;
        isAni = true;
        // The rise starts from nothing, whatever was shown before.
        Show(0, 0, 0);
    } else {
        // Ends a rise still under way; otherwise the next Update would scale down the look just
        // shown.
        isAni = false;
        Show(metalValue, dirtValue, decalValue);
    }
}

void CarMaterial::Update() {
    if (!isAni) return;
    const engine::Runtime* rt = engine::Runtime::Current();
    aniTime += rt != nullptr ? rt->clock().DeltaTime() : 0.0f;
    // Capped at 1 so that a long frame cannot overshoot. With the default 0.5 seconds, t is 0.5
    // after 0.25 seconds, and Painted (1, 1, 0) shows as (0.5, 0.5, 0).
    const float t = aniTotalTime > 0 ? std::min(aniTime / aniTotalTime, 1.0f) : 1.0f;
    Show(metalValue * t, dirtValue * t, decalValue * t);
    // Cleared only after the Show above has run with t at 1, so the rise ends exactly on its
    // targets.
    if (aniTime >= aniTotalTime) isAni = false;
}

void CarMaterial::TestMat() {
    isAni = false;
    RandomizeDirt();
    Show(metalValue, dirtValue, decalValue);
}

// Changes the texture only. Its strength comes from decalValue, so a decal laid on a Painted car
// has strength 0 until the car becomes Sticked.
void CarMaterial::SetStickerTexture(const std::string& texturePath) {
    if (engine::MeshRenderer* r = Renderer()) r->SetTexture(DECAL, texturePath);
}

bool CarMaterial::ChangeMaterial(int matNo) {
    const std::string path = MaterialPath(matNo);
    // Logs and returns false, so a failed check can report and leave in one statement.
    auto fail = [&](const std::string& why) {
        engine::Log::Error("CarMaterial on '" + gameObject().Name() + "': material '" + path + "' " + why);
        return false;
    };
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) return fail("not found");
    const std::optional<engine::Json> j = engine::ParseJson(*text);
    if (!j || !j->is_object()) return fail("is not a JSON object");

    // Read everything before touching the renderer, so a half-valid material changes nothing.
    engine::Color color;
    // Colour is the one required key. A missing shader means Car and a missing texture means none,
    // but a value that is present and cannot be read fails the whole change.
    const auto c = j->find("color");
    if (c == j->end() || !engine::FieldTraits<engine::Color>::FromJson(*c, color, nullptr))
        return fail("has no colour [r, g, b, a]");
    engine::ShaderKind shader = engine::ShaderKind::Car;
    if (const auto s = j->find("shader");
        s != j->end() && !engine::FieldTraits<engine::ShaderKind>::FromJson(*s, shader, nullptr))
        return fail("names an unknown shader");
    std::string texture;
    if (const auto t = j->find("texture");
        t != j->end() && !engine::FieldTraits<std::string>::FromJson(*t, texture, nullptr))
        return fail("has a texture that is not a resource path");

    engine::MeshRenderer* r = Renderer();
    if (r == nullptr) return fail("has no mesh renderer to paint");
    r->shader = shader;
    r->color = color;
    r->texture = texture;
    return true;
}

void CarMaterial::Reflect(engine::TypeBuilder<CarMaterial>& type) {
    type.Field("bodyMeshRenderer", &CarMaterial::bodyMeshRenderer)
        .Field("metalValue", &CarMaterial::metalValue)
        .Field("dirtValue", &CarMaterial::dirtValue)
        .Field("decalValue", &CarMaterial::decalValue)
        .Field("aniTotalTime", &CarMaterial::aniTotalTime)
        .Field("aniTime", &CarMaterial::aniTime)
        .Field("isAni", &CarMaterial::isAni);
}

}  // namespace game
