#pragma once
// The paint of one car mesh (a car's body, or a wreck's): drives the car shader's dirt, gloss and sticker
// decal from the car's status through its renderer's property block, with a short rise when the status
// changes, and repaints the mesh with a numbered colour material.

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/render/RenderFwd.h"
#include "game/cars/CarStatus.h"

namespace game {

class CarMaterial : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<CarMaterial>& type);
    /// Shader parameters: gloss (0 dull primer, 1 glossy paint), cleanliness (0 fully dirty, 1 clean),
    /// the decal's strength (1 shows it), the decal texture, the dirt pattern's offset and scale, and the
    /// two picks along the dirt palette.
    static constexpr const char* METAL_VALUE = "_MetalValue";
    static constexpr const char* DIRT_VALUE = "_DirtValue";
    static constexpr const char* RANDOM_DIRT = "_RandomDirt";
    static constexpr const char* DECAL_VALUE = "_DecalValue";
    static constexpr const char* DECAL = "_Decal";
    static constexpr const char* DIRTY_COLOR1_VALUE = "_DirtyColor1Value";
    static constexpr const char* DIRTY_COLOR2_VALUE = "_DirtyColor2Value";

    /// The resource path of colour material `matNo` ("Entities/Materials/Car/Car3Mat").
    static std::string MaterialPath(int matNo);
    /// The (metal, dirt, decal) targets of a status; none for a status that leaves the look as it is.
    /// Crashed draws a random dull, part-dirty look.
    static std::optional<engine::Vec3> StatusTargets(CarStatus state);

    /// Takes the renderer on its object (unless one is set), draws this car's dirt pattern and shows the
    /// dirty look (0, 0, 0) at once, unless a look was already set (a car's own Awake runs before its
    /// meshes', and may give them its status): that one stays.
    void Awake() override;
    /// Runs the rise of the look while it animates (game time).
    void Update() override;

    /* STATUS LOOK */
    /// The look of `state` (see StatusTargets), rising over aniTotalTime when `withAni`; any status without
    /// targets changes nothing.
    void SetCarStatus(CarStatus state, bool withAni);
    /// Sets the targets. Without animation they are shown at once; with it each parameter rises from 0 to
    /// its target over aniTotalTime seconds.
    void SetValue(float toMetal, float toDirt, float toDecal, bool withAni);
    /// Paints the mesh with colour material `matNo` (its shader, colour and texture); the property block
    /// stays. False (logged) when that material is missing or malformed: the paint is left as it was.
    bool ChangeMaterial(int matNo);
    /// Lays the texture at resource path `texturePath` on the mesh as its decal ("" removes it).
    void SetStickerTexture(const std::string& texturePath);
    /// Draws a new dirt pattern and shows the current targets at once.
    void TestMat();

    /* FIELDS */
    /// The painted mesh (default: the renderer on this object).
    engine::Ref<engine::MeshRenderer> bodyMeshRenderer;
    /// The targets of gloss, cleanliness and decal.
    float metalValue = 0;
    float dirtValue = 0;
    float decalValue = 0;
    /// Seconds the look takes to rise to new targets.
    float aniTotalTime = 0.5f;
    float aniTime = 0;
    bool isAni = false;

  private:
    engine::MeshRenderer* Renderer();
    void RandomizeDirt();
    void Show(float metal, float dirt, float decal);

    bool valueSet_ = false;
};

}  // namespace game
