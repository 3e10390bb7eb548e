/*
 * Picks the mesh an object is drawn with and keeps it until its source changes. ResolveMesh takes
 * the mesh from SetMesh first, then the inline vertex data, then the generated shape; both bounds
 * methods go through it, so asking for bounds can trigger a build. The public fields can be edited
 * at any time without a notification, so each build records its inputs and the next call compares
 * against them.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void MeshRenderer::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Current()) rs->Track(*this);
}

void MeshRenderer::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Current()) rs->Untrack(*this);
}

MeshShape MeshRenderer::Shape() const {
    MeshShape s;
    s.name = mesh;
    s.size = size;
    s.radius = radius;
    s.width = width;
    s.rim = rim;
    s.segments = segments;
    return s;
}

// Leaves the built mesh and its recorded inputs alone, so a later nullptr returns to them without
// a rebuild if the fields are unchanged.
void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> m) {
    custom_ = std::move(m);
}

std::shared_ptr<const Mesh> MeshRenderer::ResolveMesh() {
    if (custom_) return custom_;
    const bool useInline = !vertices.empty();
    if (useInline) {
        // A failed build counts as finished too, so unusable data is not rebuilt and logged again
        // until one of the arrays changes.
        if (builtInline_ && (built_ || failed_) && builtVertices_ == vertices && builtNormals_ == normals &&
            builtUvs_ == uvs && builtTriangles_ == triangles)
            return built_;
        builtInline_ = true;
        builtVertices_ = vertices;
        builtNormals_ = normals;
        builtUvs_ = uvs;
        builtTriangles_ = triangles;
        Mesh m;
        m.positions = vertices;
        m.normals = normals;
        m.uvs = uvs;
        m.indices.reserve(triangles.size());
        bool negative = false;
        for (int i : triangles) {
            if (i < 0) negative = true;
            // A negative index is replaced, not dropped, to keep the later ones in their groups of
            // three: in {0, -1, 2, 3, 4, 5} the second triangle stays 3, 4, 5.
            m.indices.push_back(i < 0 ? UINT32_MAX : static_cast<uint32_t>(i));
        }
        std::string problem;
        m.Finish(&problem);
        if (negative) problem = "negative index";
        if (!problem.empty())
            Log::Warning("MeshRenderer on '" + gameObject().Path() + "': inline mesh repaired (" + problem +
                         ")");
        if (m.indices.empty()) {
            Log::Warning("MeshRenderer on '" + gameObject().Path() + "': inline mesh has no triangle");
            built_ = nullptr;
            failed_ = true;
        } else {
            built_ = std::make_shared<const Mesh>(std::move(m));
            failed_ = false;
        }
        return built_;
    }
    const MeshShape shape = Shape();
    if (!builtInline_ && (built_ || failed_) && shape == builtShape_) return built_;
    // Also makes a later return to inline data rebuild, even if the arrays are the same as before.
    builtInline_ = false;
    builtVertices_.clear();
    builtNormals_.clear();
    builtUvs_.clear();
    builtTriangles_.clear();
    builtShape_ = shape;
    std::string error;
    built_ = MeshGenerator::Shared(shape, &error);
    failed_ = built_ == nullptr;
    if (failed_) Log::Warning("MeshRenderer on '" + gameObject().Path() + "': " + error);
    return built_;
}

Bounds MeshRenderer::LocalBounds() {
    const auto m = ResolveMesh();
    return m ? m->LocalBounds() : Bounds{};
}

Bounds MeshRenderer::WorldBounds() {
    return LocalBounds().Transformed(transform().LocalToWorldMatrix());
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& type) {
    type.Field("mesh", &MeshRenderer::mesh)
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
}

}  // namespace engine
