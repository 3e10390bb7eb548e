#pragma once
// Builds a RenderFrame from the drawing components: picks what the main camera can see (frustum culling on
// world bounds), fits the shadow map around the camera's view and collects the casters inside it, groups
// meshes into instanced batches by mesh and material, lays out world text, cuts fill sprites, turns particles
// into quads and batches the screen interface's list. The same for every backend.

#include <cstdint>
#include <vector>

#include "engine/core/CoreFwd.h"
#include "engine/core/ObjectId.h"
#include "engine/render/Draw2D.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class Light;

/// Ids of the enabled drawing components, by kind. Cameras and lights in the order they were enabled.
struct RenderLists {
    std::vector<ObjectId> cameras, lights, meshes, texts, sprites, particles;
};

class FrameBuilder {
  public:
    /// Fills `frame` (cleared first) for a `viewport`-sized screen and counts into `stats`. Without a camera
    /// only the interface is drawn, over black.
    void Build(const RenderLists& lists, Camera* camera, Light* light, const Draw2DList* ui, Vec2 viewport,
               int shadowMapSize, RenderFrame& frame, RenderStats& stats);

  private:
    struct MeshItem {
        const Mesh* mesh;
        size_t owner;  // index into meshes_
        uint64_t textureHash;
        uint64_t propertiesHash;
        float distance;
        ShaderKind shader;
        bool receiveShadows;
        bool transparent;
        bool mirrored;
        uint32_t instance;   // into instances_
        const void* source;  // the MeshRenderer, valid during Build only
    };
    struct QuadItem {
        float distance;
        int order;
        TextureRef texture;
        ParticleBlend blend;
        uint32_t first;  // quads into scratchQuads_
        uint32_t count;
    };

    void BuildMeshes(const RenderLists& lists, RenderFrame& frame, RenderStats& stats);
    // World matrix of `t`, each object's computed once per Build: siblings under one parent (a building's
    // parts, a lot's cars) would otherwise each walk and multiply the whole chain above them.
    Mat4 WorldMatrix(const Transform& t);
    void BuildQuads(const RenderLists& lists, RenderFrame& frame, RenderStats& stats);
    void FitShadows(Camera& camera, Light& light, float aspect, RenderFrame& frame);

    // The world matrices of this Build: an open-addressed table (linear probing, a power-of-two size at most
    // half full) whose slots count as empty unless stamped with this Build's stamp, so a new Build empties it
    // without touching it and a steady frame allocates nothing.
    struct WorldSlot {
        const Transform* key = nullptr;
        uint32_t stamp = 0;
        Mat4 world{1};
    };
    WorldSlot* FindWorld(const Transform* t);
    void GrowWorlds();
    std::vector<WorldSlot> worlds_;
    size_t worldCount_ = 0;
    uint32_t worldStamp_ = 0;
    std::vector<MeshItem> items_;
    std::vector<MeshInstance> instances_;
    std::vector<std::shared_ptr<const Mesh>> meshes_;
    std::vector<QuadItem> quadItems_;
    std::vector<QuadVertex> scratchQuads_;
    struct Caster {
        const Mesh* mesh;
        size_t owner;
        Mat4 model;
    };
    std::vector<Caster> casters_;
};

}  // namespace engine
