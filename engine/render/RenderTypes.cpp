#include "engine/render/RenderTypes.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {

Bounds Bounds::Transformed(const Mat4& m) const {
    if (Empty()) return {};
    const Vec3 c = Vec3(m * Vec4(Center(), 1.0f));
    const Vec3 e = Extents();
    Vec3 ext{0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            ext[i] += std::abs(m[j][i]) * e[j];
    }
    Bounds b;
    b.min = c - ext;
    b.max = c + ext;
    return b;
}

void RegisterTextAlignEnum() {
    TypeRegistry::Get().RegisterEnum<TextAlign>("TextAlign", {{"UpperLeft", 0},
                                                              {"UpperCenter", 1},
                                                              {"UpperRight", 2},
                                                              {"MiddleLeft", 3},
                                                              {"MiddleCenter", 4},
                                                              {"MiddleRight", 5},
                                                              {"LowerLeft", 6},
                                                              {"LowerCenter", 7},
                                                              {"LowerRight", 8}});
}

void RegisterRenderTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.RegisterEnum<ShaderKind>("ShaderKind", {{"Standard", 0}, {"Unlit", 1}, {"Car", 2}});
    r.RegisterEnum<TextAlignment>("TextAlignment", {{"Left", 0}, {"Center", 1}, {"Right", 2}});
    r.RegisterEnum<FillMethod>("FillMethod", {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}});
    r.RegisterEnum<ParticleShape>("ParticleShape", {{"Sphere", 0}, {"Cone", 1}, {"Box", 2}, {"Mesh", 3}});
    r.RegisterEnum<ParticleBlend>("ParticleBlend", {{"Alpha", 0}, {"Additive", 1}});
    r.RegisterEnum<SimulationSpace>("SimulationSpace", {{"Local", 0}, {"World", 1}});
    RegisterTextAlignEnum();

    r.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth);
    r.Register<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("shadowDistance", &Light::shadowDistance)
        .Field("ambientColor", &Light::ambientColor);
    r.Register<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("size", &MeshRenderer::size)
        .Field("radius", &MeshRenderer::radius)
        .Field("width", &MeshRenderer::width)
        .Field("rim", &MeshRenderer::rim)
        .Field("segments", &MeshRenderer::segments)
        .Field("vertices", &MeshRenderer::vertices)
        .Field("normals", &MeshRenderer::normals)
        .Field("uvs", &MeshRenderer::uvs)
        .Field("triangles", &MeshRenderer::triangles)
        .Field("shader", &MeshRenderer::shader)
        .Field("color", &MeshRenderer::color)
        .Field("texture", &MeshRenderer::texture)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows)
        .Field("properties", &MeshRenderer::properties);
    r.Register<TextMesh>("TextMesh")
        .Field("text", &TextMesh::text)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("color", &TextMesh::color)
        .Field("anchor", &TextMesh::anchor)
        .Field("alignment", &TextMesh::alignment)
        .Field("faceCamera", &TextMesh::faceCamera)
        .Field("bold", &TextMesh::bold);
    r.Register<SpriteRenderer>("SpriteRenderer")
        .Field("color", &SpriteRenderer::color)
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("size", &SpriteRenderer::size)
        .Field("fillMethod", &SpriteRenderer::fillMethod)
        .Field("fillOrigin", &SpriteRenderer::fillOrigin)
        .Field("fillAmount", &SpriteRenderer::fillAmount)
        .Field("faceCamera", &SpriteRenderer::faceCamera)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
    r.Register<ParticleSystem>("ParticleSystem")
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("randomness", &ParticleSystem::randomness)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("simulationSpeed", &ParticleSystem::simulationSpeed)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeBoxSize", &ParticleSystem::shapeBoxSize)
        .Field("shapeMesh", &ParticleSystem::shapeMesh)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("blend", &ParticleSystem::blend)
        .Field("texture", &ParticleSystem::texture)
        .Field("fadeOut", &ParticleSystem::fadeOut)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("seed", &ParticleSystem::seed);
}

}  // namespace engine
