#pragma once
// Draws a mesh at its object with one material: a generated shape named by `mesh` (see MeshGenerator.h) or,
// when `vertices` is not empty, the inline vertex data. The material is a shader, a colour, an optional
// texture and the renderer's own property block of named shader parameters.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/RenderFwd.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class MeshRenderer : public Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<MeshRenderer>& type);
    void OnEnable() override;
    void OnDisable() override;

    /* MESH */
    /// The mesh drawn, rebuilt when the shape fields or the inline data have changed since the last call; a
    /// mesh given with SetMesh wins over both. nullptr (logged once) for an unknown shape name or inline data
    /// that makes no triangle.
    std::shared_ptr<const Mesh> ResolveMesh();
    /// Draws `mesh` instead of the shape or inline data (nullptr goes back to them). Shared, not copied.
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    /// The mesh's box in local space (empty when there is no mesh).
    Bounds LocalBounds();
    /// The mesh's box in world space.
    Bounds WorldBounds();
    /// The shape named by the fields.
    MeshShape Shape() const;

    /* PROPERTY BLOCK */
    /// The named parameters this renderer gives its shader; changes apply to the next frame drawn.
    MaterialPropertyBlock& PropertyBlock() { return properties; }
    void SetFloat(std::string_view name, float value) { properties.SetFloat(name, value); }
    void SetVector(std::string_view name, const Vec4& value) { properties.SetVector(name, value); }
    void SetColorParameter(std::string_view name, const Color& value) { properties.SetColor(name, value); }
    void SetTexture(std::string_view name, std::string path) { properties.SetTexture(name, std::move(path)); }

    /* FIELDS */
    /// Shape name and parameters (see MeshShape).
    std::string mesh = "box";
    Vec3 size{1, 1, 1};
    float radius = 0.5f;
    float width = 0.3f;
    float rim = 0.6f;
    int segments = 16;
    /// Inline mesh data (used when `vertices` is not empty): positions, optional normals (computed when
    /// absent), optional uvs, and three indices per triangle whose cross product points outwards.
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<int> triangles;
    /// Material.
    ShaderKind shader = ShaderKind::Standard;
    /// Multiplies the texture and vertex colours; alpha below 1 draws the mesh see-through (after the
    /// opaque ones, far to near).
    Color color = Color::White();
    /// Texture resource path ("Textures/Crate" -> content/Textures/Crate.png); "" for none.
    std::string texture;
    bool castShadows = true;
    bool receiveShadows = true;
    /// Named shader parameters of this renderer (see MaterialPropertyBlock.h).
    MaterialPropertyBlock properties;

  private:
    friend class RenderSystem;
    int renderSlot_ = -1;
    std::shared_ptr<const Mesh> custom_;
    std::shared_ptr<const Mesh> built_;
    // What built_ was made from, to notice field changes.
    MeshShape builtShape_;
    std::vector<Vec3> builtVertices_;
    std::vector<Vec3> builtNormals_;
    std::vector<Vec2> builtUvs_;
    std::vector<int> builtTriangles_;
    bool builtInline_ = false;
    bool failed_ = false;
};

}  // namespace engine
