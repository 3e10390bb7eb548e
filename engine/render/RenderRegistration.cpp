/*
 * Gives the type registry the renderer's enum names and component types, so both can be looked up
 * by name. TextAlign's names come from RegisterTextAlignEnum.
 */
#include "engine/render/RenderRegistration.h"

#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {

void RegisterRenderTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // These numbers are written by hand and must follow the declaration order of each enum:
    // ShaderKind declares Standard, Unlit, Car, hence 0, 1, 2. Inserting an enumerator in the
    // middle means renumbering here.
    r.AddEnum<ShaderKind>("ShaderKind", {{"Standard", 0}, {"Unlit", 1}, {"Car", 2}});
    r.AddEnum<TextAlignment>("TextAlignment", {{"Left", 0}, {"Center", 1}, {"Right", 2}});
    r.AddEnum<FillMethod>("FillMethod", {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}});
    r.AddEnum<ParticleShape>("ParticleShape", {{"Sphere", 0}, {"Cone", 1}, {"Box", 2}, {"Mesh", 3}});
    r.AddEnum<ParticleBlend>("ParticleBlend", {{"Alpha", 0}, {"Additive", 1}});
    r.AddEnum<SimulationSpace>("SimulationSpace", {{"Local", 0}, {"World", 1}});
    RegisterTextAlignEnum();
    r.Add<Camera>("Camera");
    r.Add<Light>("Light");
    r.Add<MeshRenderer>("MeshRenderer");
    r.Add<TextMesh>("TextMesh");
    r.Add<SpriteRenderer>("SpriteRenderer");
    r.Add<ParticleSystem>("ParticleSystem");
}

}  // namespace engine
