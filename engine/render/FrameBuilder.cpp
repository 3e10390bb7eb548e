/*
 * Turns the active renderers, a camera and a light into a RenderFrame of matrices, light values,
 * sorted batches and vertices. Build sets up the camera first, then the light and the shadow box
 * fitted to that camera's view, and then culls and batches meshes and world quads against the
 * resulting matrices. Batches point by `first` and `count` into shared instance and vertex arrays.
 * Screen-space commands go through Draw2DBatcher and need no camera. Scratch lists and the
 * world-matrix cache are kept between calls and emptied at the start of their use.
 */
#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2DBatcher.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {

// [SECTION] Culling helpers
// [SECTION] Camera, light and shadow fitting
// [SECTION] Meshes: culling, instanced batches, shadow casters
// [SECTION] Quads: world text, sprites, particles

namespace {

/* [SECTION] Culling helpers */

// Casters this far beyond the shadow box towards the light still throw their shadow into it.
constexpr float ShadowCasterMargin = 60;

// Six inward-facing planes taken from a view-projection matrix. A point is inside when x, y and z
// all lie between -w and w in clip space, so row 3 plus or minus row 0, 1 or 2 gives each plane.
// This fits projections whose depth runs from -1 to 1.
class Frustum {
  public:
    explicit Frustum(const Mat4& m) {
        // glm indexes matrices column first, so a row has to be gathered from the four columns.
        auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        planes_[0] = row(3) + row(0);
        planes_[1] = row(3) - row(0);
        planes_[2] = row(3) + row(1);
        planes_[3] = row(3) - row(1);
        planes_[4] = row(3) + row(2);
        planes_[5] = row(3) - row(2);
        for (Vec4& p : planes_) {
            const float len = glm::length(Vec3(p));
            if (len > 1e-12f) p /= len;
        }
    }
    // Measures the box corner that lies farthest along each plane's normal: a centre at distance
    // -3 with a projected half-size of 2 gives -1, so the box is outside. A box near a frustum
    // edge can pass although it is out of view; the test errs towards keeping.
    bool Intersects(const Bounds& b) const {
        if (b.Empty()) return false;
        const Vec3 c = b.Center(), e = b.Extents();
        for (const Vec4& p : planes_) {
            const Vec3 n(p);
            if (glm::dot(n, c) + p.w + glm::dot(glm::abs(n), e) < 0) return false;
        }
        return true;
    }

  private:
    Vec4 planes_[6];
};

// The lists hold ids rather than pointers. An object of another type or an inactive one gives
// null, so callers skip all these cases with one test.
template <typename T>
T* Resolve(ObjectId id) {
    T* t = dynamic_cast<T*>(Object::Find(id));
    return (t && t->IsActiveAndEnabled()) ? t : nullptr;
}

bool Finite(const Mat4& m) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (!std::isfinite(m[c][r])) return false;
        }
    }
    return true;
}

Vec4 ToVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// World matrix of a quad object: its own, or turned to the camera keeping position and scale.
Mat4 QuadMatrix(const Transform& t, bool faceCamera, const RenderFrame& frame) {
    if (!faceCamera || !frame.hasCamera) return t.LocalToWorldMatrix();
    // Right cross up is forward in this left-handed setup: (1, 0, 0) x (0, 1, 0) = (0, 0, 1). The
    // quad's z axis therefore points the way the camera looks.
    const Vec3 forward = glm::normalize(glm::cross(frame.cameraRight, frame.cameraUp));
    Mat4 r(1);
    r[0] = Vec4(frame.cameraRight, 0);
    r[1] = Vec4(frame.cameraUp, 0);
    r[2] = Vec4(forward, 0);
    // Applied from right to left: scale, camera rotation, position. The object's own rotation
    // takes no part.
    return glm::translate(Mat4(1), t.Position()) * r * glm::scale(Mat4(1), t.LossyScale());
}

}  // namespace

/* [SECTION] Camera, light and shadow fitting */

void FrameBuilder::Build(const RenderLists& lists, Camera* camera, Light* light, const Draw2DList* ui,
                         Vec2 viewport, int shadowMapSize, RenderFrame& frame, RenderStats& stats) {
    // The order below matters: FitShadows reads the view matrix and light direction, and
    // BuildMeshes reads both the view and the shadow matrix.
    frame.Clear();
    stats = RenderStats{};
    worldCount_ = 0;
    // A new stamp empties the world-matrix cache without touching its slots, so last frame's
    // matrices are not reused.
    if (++worldStamp_ == 0) {
        // The stamp wrapped: slots stamped a wrap ago would read as filled.
        for (WorldSlot& slot : worlds_)
            slot.stamp = 0;
        worldStamp_ = 1;
    }
    frame.viewport = viewport;
    // The lower limit also keeps the divisions by the map size in FitShadows away from zero.
    frame.shadowMapSize = std::max(64, shadowMapSize);
    const float aspect = viewport.y > 0 ? viewport.x / viewport.y : 1.0f;
    if (camera) {
        frame.hasCamera = true;
        frame.clearColor = camera->backgroundColor;
        frame.view = camera->ViewMatrix();
        frame.projection = camera->ProjectionMatrix(aspect);
        frame.viewProjection = frame.projection * frame.view;
        frame.cameraPosition = camera->transform().Position();
        const Quat rot = camera->transform().Rotation();
        frame.cameraRight = rot * Vec3(1, 0, 0);
        frame.cameraUp = rot * Vec3(0, 1, 0);
        // Planes made from NaN reject nothing, because comparisons with NaN are false. The camera
        // is dropped instead, and with it all world drawing.
        if (!Finite(frame.viewProjection)) frame.hasCamera = false;
    }
    if (light) {
        frame.hasLight = true;
        const Vec3 dir = light->transform().Forward();
        // A direction of almost no length cannot be normalised, so the light then shines straight
        // down.
        frame.lightDirection = glm::length(dir) > 1e-6f ? glm::normalize(dir) : Vec3(0, -1, 0);
        // Negative intensity becomes 0, and NaN or infinity becomes 1.
        const float k = std::isfinite(light->intensity) ? std::max(0.0f, light->intensity) : 1.0f;
        frame.lightColor = Vec3(light->color.r, light->color.g, light->color.b) * k;
        frame.ambient = {light->ambientColor.r, light->ambientColor.g, light->ambientColor.b};
        frame.shadowStrength =
            std::clamp(std::isfinite(light->shadowStrength) ? light->shadowStrength : 0.8f, 0.0f, 1.0f);
        // hasCamera is set only for a non-null camera, so this condition also guards the
        // dereference in the next step.
        frame.shadows = light->shadows && frame.hasCamera && frame.shadowStrength > 0;
        if (frame.shadows) FitShadows(*camera, *light, aspect, frame);
    } else {
        frame.ambient = {0.75f, 0.75f, 0.78f};
    }
    if (frame.hasCamera) {
        BuildMeshes(lists, frame, stats);
        BuildQuads(lists, frame, stats);
    }
    if (ui) {
        Draw2DBatcher::Build(*ui, frame.uiVertices, frame.uiBatches);
        stats.uiQuads = static_cast<int>(frame.uiVertices.size() / 4);
    }
    stats.meshBatches = static_cast<int>(frame.opaque.size() + frame.transparent.size());
}

// Fits an orthographic shadow box around the slice of the camera's view between the near plane and
// the shadow distance. The slice is wrapped in a sphere, whose size does not depend on where the
// camera turns, unlike a tight box.
void FrameBuilder::FitShadows(Camera& camera, Light& light, float aspect, RenderFrame& frame) {
    const float n = std::max(1e-3f, camera.nearClipPlane);
    const float far = std::isfinite(camera.farClipPlane) ? camera.farClipPlane : 1000.0f;
    const float wanted = std::isfinite(light.shadowDistance) ? light.shadowDistance : 40.0f;
    // Leaves the slice at least half a unit deep: with near 0.3 and far 1000, a wanted distance of
    // 40 stays 40 and 0 becomes 0.8. The upper limit is raised as well because std::clamp needs
    // low <= high.
    const float dist = std::clamp(wanted, n + 0.5f, std::max(n + 0.5f, far));
    Mat4 proj;
    if (camera.orthographic) {
        const float h = std::max(1e-3f, camera.orthographicSize);
        proj = glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, n, dist);
    } else {
        // At 180 degrees the tangent in the projection has no finite value, hence the limit of
        // 179.
        proj = glm::perspectiveLH_NO(std::clamp(camera.fieldOfView, 1.0f, 179.0f) * math::Deg2Rad, aspect, n,
                                     dist);
    }
    // Undoes projection and view, so the corners of the clip cube land on the slice's corners in
    // world space.
    const Mat4 inv = glm::inverse(proj * frame.view);
    Vec3 corners[8];
    Vec3 centre(0);
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the signs of x, y and z: i = 5 gives (1, -1, 1). Dividing by w
        // afterwards undoes the perspective.
        Vec4 p = inv * Vec4((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1, 1);
        corners[i] = Vec3(p) / p.w;
        centre += corners[i] / 8.0f;
    }
    // The distance to the farthest corner, later rounded up to quarters: 10.1 becomes 10.25.
    float radius = 0;
    for (const Vec3& c : corners)
        radius = std::max(radius, glm::length(c - centre));
    // A radius that only moves in steps keeps the texel size, and so the shadow edges, steady.
    radius = std::ceil(radius * 4.0f) / 4.0f;
    const Vec3 dir = frame.lightDirection;
    // lookAt needs an up vector that is not parallel to the view direction, so z takes over when
    // the light is nearly vertical.
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // With a radius of 20 the eye stands 80 before the centre and the far plane lies at 100, just
    // at the far side of the sphere.
    const float back = radius + ShadowCasterMargin;
    const Mat4 lightView = glm::lookAtLH(centre - dir * back, centre, up);
    Mat4 lightProj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.05f, back + radius);
    // Snap the map to whole texels so it does not shimmer as the camera moves.
    const float half = frame.shadowMapSize * 0.5f;
    // The world origin serves as a fixed reference point. For a map of 2048, clip x 0.5003 is
    // texel 512.3072, so the offset is -0.3072 / 1024 = -0.0003, which puts the origin on a whole
    // texel.
    const Vec4 origin = lightProj * lightView * Vec4(0, 0, 0, 1);
    const Vec2 texel = Vec2(origin) * half;
    const Vec2 offset = (glm::round(texel) - texel) / half;
    // Column 3 holds the translation. An orthographic projection leaves w at 1, so this shifts the
    // result by exactly the offset in clip units.
    lightProj[3][0] += offset.x;
    lightProj[3][1] += offset.y;
    frame.shadowViewProjection = lightProj * lightView;
    // The width of one texel in world units: radius 20 and a map of 2048 give 40 / 2048, about
    // 0.0195.
    frame.shadowTexel = 2 * radius / frame.shadowMapSize;
}

/* [SECTION] Meshes */

FrameBuilder::WorldSlot* FrameBuilder::FindWorld(const Transform* t) {
    // Transforms live in objects far larger than 64 bytes: the address's low bits carry no information.
    const size_t mask = worlds_.size() - 1;
    // The multiplication spreads the address bits. Using a mask as the modulo needs a power-of-two
    // table size, which GrowWorlds keeps by starting at 256 and doubling.
    size_t i = (reinterpret_cast<uintptr_t>(t) >> 6) * 0x9E3779B97F4A7C15ull & mask;
    // Probes until it meets the key or a slot with another stamp, which counts as free. The loop
    // ends because WorldMatrix keeps the table at most half full, and the table must not be empty
    // here.
    while (worlds_[i].stamp == worldStamp_ && worlds_[i].key != t)
        i = (i + 1) & mask;
    return &worlds_[i];
}

// Moves only this frame's entries, each to its new place, so slot pointers taken earlier no longer
// hold. With 256 slots, the 129th entry triggers the growth.
void FrameBuilder::GrowWorlds() {
    std::vector<WorldSlot> old(std::max<size_t>(256, worlds_.size() * 2));
    old.swap(worlds_);
    for (const WorldSlot& slot : old) {
        if (slot.stamp == worldStamp_) *FindWorld(slot.key) = slot;
    }
}

// Climbs to the root and caches each matrix on the way back, so siblings share one computation of
// their parent. The parent's matrix stands on the left, so the local transform applies first.
Mat4 FrameBuilder::WorldMatrix(const Transform& t) {
    if (!worlds_.empty()) {
        if (const WorldSlot* slot = FindWorld(&t); slot->stamp == worldStamp_) return slot->world;
    }
    const GameObject* parent = t.gameObject().Parent();
    const Mat4 world = parent ? WorldMatrix(parent->transform()) * t.LocalMatrix() : t.LocalMatrix();
    // The parent's entry may have been added (and the table grown) since the lookup above.
    if ((worldCount_ + 1) * 2 > worlds_.size()) GrowWorlds();
    WorldSlot* slot = FindWorld(&t);
    *slot = WorldSlot{&t, worldStamp_, world};
    ++worldCount_;
    return world;
}

// One pass collects visible meshes and shadow casters. Each list is then sorted so that instances
// able to share a draw call lie side by side, and each run of them becomes a batch.
void FrameBuilder::BuildMeshes(const RenderLists& lists, RenderFrame& frame, RenderStats& stats) {
    items_.clear();
    instances_.clear();
    meshes_.clear();
    casters_.clear();
    const Frustum view(frame.viewProjection);
    const Frustum shadow(frame.shadowViewProjection);
    const std::hash<std::string> hashText;
    for (ObjectId id : lists.meshes) {
        MeshRenderer* mr = Resolve<MeshRenderer>(id);
        if (!mr) continue;
        ++stats.meshRenderers;
        std::shared_ptr<const Mesh> mesh = mr->ResolveMesh();
        if (!mesh || mesh->indices.empty()) continue;
        const Mat4 model = WorldMatrix(mr->transform());
        if (!Finite(model)) continue;
        const Bounds world = mesh->LocalBounds().Transformed(model);
        // meshes_ keeps the mesh alive while items and casters hold raw pointers to it; `owner` is
        // the index used later to hand the shared pointer to a batch.
        const size_t owner = meshes_.size();
        meshes_.push_back(mesh);
        // Tested before the view cull, because a mesh outside the picture can still throw a shadow
        // into it.
        if (frame.shadows && mr->castShadows && mr->color.a > 0 && shadow.Intersects(world))
            casters_.push_back({mesh.get(), owner, model});
        if (!view.Intersects(world)) {
            ++stats.meshesCulled;
            continue;
        }
        if (!(mr->color.a > 0)) continue;
        ++stats.meshesVisible;
        stats.triangles += mesh->TriangleCount();
        MeshItem item;
        item.mesh = mesh.get();
        item.owner = owner;
        item.textureHash = mr->texture.empty() ? 0 : hashText(mr->texture);
        item.propertiesHash = mr->properties.Hash();
        item.distance = glm::length(world.Center() - frame.cameraPosition);
        item.shader = mr->shader;
        item.receiveShadows = mr->receiveShadows;
        // Alpha of 0.999 and above counts as opaque and avoids the depth-sorted list.
        item.transparent = mr->color.a < 0.999f;
        // A negative determinant means the matrix mirrors, which reverses the winding of
        // triangles: scale (-1, 1, 1) gives -1.
        item.mirrored = glm::determinant(glm::mat3(model)) < 0;
        // An index into instances_, which stays in collection order while the items are sorted.
        item.instance = static_cast<uint32_t>(instances_.size());
        item.source = mr;
        instances_.push_back({model, ToVec4(mr->color)});
        items_.push_back(item);
    }

    // Everything that must be equal within one batch, with hashes standing in for the texture name
    // and the properties.
    auto key = [](const MeshItem& a) {
        return std::make_tuple(a.transparent, static_cast<int>(a.shader), a.mesh->Id(), a.textureHash,
                               a.propertiesHash, a.receiveShadows, a.mirrored);
    };
    std::sort(items_.begin(), items_.end(), [&](const MeshItem& a, const MeshItem& b) {
        if (a.transparent != b.transparent) return !a.transparent;
        // See-through meshes far to near; opaque ones grouped by material and mesh.
        if (a.transparent) return a.distance > b.distance;
        return key(a) < key(b);
    });
    // Different strings can share a hash, so the real texture and properties are compared once the
    // keys agree.
    auto sameBatch = [&](const MeshItem& a, const MeshItem& b) {
        if (key(a) != key(b)) return false;
        const auto* ma = static_cast<const MeshRenderer*>(a.source);
        const auto* mb = static_cast<const MeshRenderer*>(b.source);
        return ma->texture == mb->texture && ma->properties == mb->properties;
    };
    // Takes runs of neighbours only. See-through meshes are in depth order, so A, A, B, A becomes
    // three batches.
    for (size_t i = 0; i < items_.size();) {
        size_t j = i + 1;
        while (j < items_.size() && sameBatch(items_[i], items_[j]))
            ++j;
        const auto* mr = static_cast<const MeshRenderer*>(items_[i].source);
        MeshBatch batch;
        batch.mesh = meshes_[items_[i].owner];
        batch.shader = items_[i].shader;
        batch.texture = TextureRef::File(mr->texture);
        batch.properties = mr->properties;
        batch.receiveShadows = items_[i].receiveShadows;
        batch.transparent = items_[i].transparent;
        batch.mirrored = items_[i].mirrored;
        batch.first = static_cast<uint32_t>(frame.instances.size());
        batch.count = static_cast<uint32_t>(j - i);
        // Copied in sorted order so the batch is one contiguous range: three items after ten
        // earlier instances give first 10 and count 3.
        for (size_t k = i; k < j; ++k)
            frame.instances.push_back(instances_[items_[k].instance]);
        (batch.transparent ? frame.transparent : frame.opaque).push_back(std::move(batch));
        i = j;
    }

    // A shadow batch carries a mesh and matrices only, so casters with different textures or
    // shaders still share one.
    std::sort(casters_.begin(), casters_.end(),
              [](const Caster& a, const Caster& b) { return a.mesh->Id() < b.mesh->Id(); });
    for (size_t i = 0; i < casters_.size();) {
        size_t j = i + 1;
        while (j < casters_.size() && casters_[j].mesh == casters_[i].mesh)
            ++j;
        ShadowBatch batch;
        batch.mesh = meshes_[casters_[i].owner];
        batch.first = static_cast<uint32_t>(frame.shadowInstances.size());
        batch.count = static_cast<uint32_t>(j - i);
        for (size_t k = i; k < j; ++k)
            frame.shadowInstances.push_back(casters_[k].model);
        frame.shadowBatches.push_back(std::move(batch));
        i = j;
    }
    stats.shadowCasters = static_cast<int>(casters_.size());
    // The shared pointers live on in the batches; drop the scratch references now.
    meshes_.clear();
}

/* [SECTION] Quads */

void FrameBuilder::BuildQuads(const RenderLists& lists, RenderFrame& frame, RenderStats& stats) {
    // Quads are gathered in scratchQuads_ in list order, with one record per object in quadItems_.
    // Sorting then moves small records, and vertices are copied once into the frame.
    quadItems_.clear();
    scratchQuads_.clear();
    const Frustum view(frame.viewProjection);
    // `first` is the quad count noted before the object added its own; an object that added none
    // gets no item.
    auto addItem = [&](float distance, int order, const TextureRef& texture, ParticleBlend blend,
                       uint32_t first) {
        const uint32_t count = static_cast<uint32_t>(scratchQuads_.size() / 4) - first;
        if (count > 0) quadItems_.push_back({distance, order, texture, blend, first, count});
    };

    for (ObjectId id : lists.texts) {
        TextMesh* tm = Resolve<TextMesh>(id);
        if (!tm || !(tm->color.a > 0)) continue;
        const auto& glyphs = tm->Glyphs();
        if (glyphs.empty()) continue;
        const Mat4 m = QuadMatrix(tm->transform(), tm->faceCamera, frame);
        if (!Finite(m)) continue;
        const Bounds world = tm->LocalBounds().Transformed(m);
        if (!view.Intersects(world)) continue;
        ++stats.textMeshes;
        const uint32_t color = PackColor(tm->color);
        const uint32_t first = static_cast<uint32_t>(scratchQuads_.size() / 4);
        for (const TextMesh::LocalGlyph& g : glyphs) {
            // Local y points up, so starting at p1.y gives the order top-left, top-right,
            // bottom-right, bottom-left. The uv list follows the same pattern to keep each corner
            // with its own coordinate.
            const Vec2 p[4] = {{g.p0.x, g.p1.y}, {g.p1.x, g.p1.y}, {g.p1.x, g.p0.y}, {g.p0.x, g.p0.y}};
            const Vec2 uv[4] = {
                {g.uv0.x, g.uv1.y}, {g.uv1.x, g.uv1.y}, {g.uv1.x, g.uv0.y}, {g.uv0.x, g.uv0.y}};
            for (int i = 0; i < 4; ++i)
                scratchQuads_.push_back({Vec3(m * Vec4(p[i], 0, 1)), uv[i], color});
        }
        const TextureRef atlas{tm->bold ? TextureRef::Kind::FontBold : TextureRef::Kind::FontRegular, {}};
        addItem(glm::length(world.Center() - frame.cameraPosition), 0, atlas, ParticleBlend::Alpha, first);
    }

    for (ObjectId id : lists.sprites) {
        SpriteRenderer* sr = Resolve<SpriteRenderer>(id);
        if (!sr || !(sr->color.a > 0)) continue;
        Vec2 corners[4], uvs[4];
        if (!SpriteRenderer::FillQuad(sr->size, sr->fillMethod, sr->fillOrigin, sr->fillAmount, corners, uvs))
            continue;
        const Mat4 m = QuadMatrix(sr->transform(), sr->faceCamera, frame);
        if (!Finite(m)) continue;
        // Built from the corners actually drawn, so a partly filled sprite is culled and sorted by
        // its visible part.
        Bounds world;
        Vec3 w[4];
        for (int i = 0; i < 4; ++i) {
            w[i] = Vec3(m * Vec4(corners[i], 0, 1));
            world.Add(w[i]);
        }
        if (!view.Intersects(world)) continue;
        ++stats.sprites;
        const uint32_t color = PackColor(sr->color);
        const uint32_t first = static_cast<uint32_t>(scratchQuads_.size() / 4);
        // Quad corners run top-left first like every other quad; FillQuad gives bottom-left first.
        const int order[4] = {3, 2, 1, 0};
        // v is turned over along with the corner order: 0.25 is written as 0.75.
        for (int i : order)
            scratchQuads_.push_back({w[i], {uvs[i].x, 1 - uvs[i].y}, color});
        addItem(glm::length(world.Center() - frame.cameraPosition), sr->sortingOrder,
                TextureRef::File(sr->sprite), ParticleBlend::Alpha, first);
    }

    for (ObjectId id : lists.particles) {
        ParticleSystem* ps = Resolve<ParticleSystem>(id);
        if (!ps || ps->Particles().empty()) continue;
        const bool local = ps->simulationSpace == SimulationSpace::Local;
        // Particles not in local space are already in world coordinates, hence the identity.
        const Mat4 m = local ? ps->transform().LocalToWorldMatrix() : Mat4(1);
        if (!Finite(m)) continue;
        const float endSize = std::isfinite(ps->endSize) ? std::max(0.0f, ps->endSize) : 1.0f;
        const uint32_t first = static_cast<uint32_t>(scratchQuads_.size() / 4);
        Bounds world;
        for (const ParticleSystem::Particle& p : ps->Particles()) {
            const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            // The size runs linearly from p.size to p.size * endSize over the lifetime: size 2 and
            // endSize 0.5 at t = 0.5 give 0.5 * 2 * 0.75 = 0.75.
            const float half = 0.5f * p.size * (1 + (endSize - 1) * t);
            // Negated so that a NaN size is skipped as well.
            if (!(half > 0)) continue;
            const Vec3 c = local ? Vec3(m * Vec4(p.position, 1)) : p.position;
            if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) continue;
            Color col = p.color;
            if (ps->fadeOut) col.a *= 1 - t;
            const uint32_t packed = PackColor(col);
            // The camera's axes span the quad, so the object's rotation and scale move local
            // particles but do not turn or resize them.
            const Vec3 r = frame.cameraRight * half, u = frame.cameraUp * half;
            scratchQuads_.push_back({c - r + u, {0, 0}, packed});
            scratchQuads_.push_back({c + r + u, {1, 0}, packed});
            scratchQuads_.push_back({c + r - u, {1, 1}, packed});
            scratchQuads_.push_back({c - r - u, {0, 1}, packed});
            world.Add(c - Vec3(half));
            world.Add(c + Vec3(half));
        }
        if (!view.Intersects(world)) {
            // The bounds are known only after the vertices are written, so a culled system is cut
            // off again; otherwise the scratch list would hold quads that no item refers to.
            scratchQuads_.resize(size_t(first) * 4);
            continue;
        }
        stats.particles += static_cast<int>(scratchQuads_.size() / 4 - first);
        const TextureRef texture = ps->texture.empty() ? TextureRef{TextureRef::Kind::ParticleDot, {}}
                                                       : TextureRef::File(ps->texture);
        addItem(glm::length(world.Center() - frame.cameraPosition), 0, texture, ps->blend, first);
    }

    // Far to near, so nearer quads blend over farther ones. The sorting order decides only between
    // exactly equal distances, and full ties keep the order texts, sprites, particles. A particle
    // system sorts as one item by the centre of its bounds.
    std::stable_sort(quadItems_.begin(), quadItems_.end(), [](const QuadItem& a, const QuadItem& b) {
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.order < b.order;
    });
    for (const QuadItem& item : quadItems_) {
        // Only the last batch may be extended; joining an earlier one with the same texture would
        // break the depth order.
        if (frame.quadBatches.empty() || !(frame.quadBatches.back().texture == item.texture) ||
            frame.quadBatches.back().blend != item.blend) {
            QuadBatch b;
            b.texture = item.texture;
            b.blend = item.blend;
            b.first = static_cast<uint32_t>(frame.quadVertices.size() / 4);
            frame.quadBatches.push_back(std::move(b));
        }
        // Item ranges are in quads: first 5 and count 2 copy vertices 20 to 27.
        frame.quadVertices.insert(frame.quadVertices.end(), scratchQuads_.begin() + size_t(item.first) * 4,
                                  scratchQuads_.begin() + size_t(item.first + item.count) * 4);
        frame.quadBatches.back().count += item.count;
    }
}

}  // namespace engine
