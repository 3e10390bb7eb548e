#pragma once
// One frame as the backends receive it: the camera and the light, the visible meshes grouped into instanced
// batches, the shadow casters, the camera-facing and flat quads (world text, sprites, particles) sorted far
// to near, and the screen interface's quads. The FrameBuilder fills it on the CPU, the same way for the GL
// and the null renderer, so both count the same draw calls.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderFwd.h"
#include "engine/render/RenderTypes.h"

namespace engine {

/// A texture as a draw sees it: plain white, a content file, a font atlas, or the soft particle dot.
struct TextureRef {
    enum class Kind : uint8_t { White, File, FontRegular, FontBold, ParticleDot };
    Kind kind = Kind::White;
    /// Resource path (Kind::File).
    std::string path;

    /// A file texture, or white for "".
    static TextureRef File(const std::string& resourcePath) {
        return resourcePath.empty() ? TextureRef{} : TextureRef{Kind::File, resourcePath};
    }
    bool IsFont() const { return kind == Kind::FontRegular || kind == Kind::FontBold; }
    bool operator==(const TextureRef&) const = default;
};

/// Per-instance data of an instanced mesh draw.
struct MeshInstance {
    Mat4 model;
    Vec4 color;
};

/// Instances [first, first + count) of `instances` drawn with one mesh and one material.
struct MeshBatch {
    std::shared_ptr<const Mesh> mesh;
    ShaderKind shader = ShaderKind::Standard;
    TextureRef texture;
    MaterialPropertyBlock properties;
    bool receiveShadows = true;
    bool transparent = false;
    /// The instances' matrices flip handedness (a negative scale): their triangles wind the other way.
    bool mirrored = false;
    uint32_t first = 0;
    uint32_t count = 0;
};

/// Shadow casters: instances [first, first + count) of `shadowInstances` with one mesh.
struct ShadowBatch {
    std::shared_ptr<const Mesh> mesh;
    uint32_t first = 0;
    uint32_t count = 0;
};

/// A quad corner: world position (or window pixels for the interface), uv, and colour packed as RGBA8.
struct QuadVertex {
    Vec3 position;
    Vec2 uv;
    uint32_t color;
};

/// Quads [first, first + count) of `quadVertices` (four corners each, in order around the quad). Font
/// textures take uvs in atlas pixels, the others 0..1.
struct QuadBatch {
    TextureRef texture;
    ParticleBlend blend = ParticleBlend::Alpha;
    uint32_t first = 0;
    uint32_t count = 0;
};

/// Interface quads [first, first + count) of `uiVertices`, optionally cut to `clip` (window pixels).
struct UiBatch {
    TextureRef texture;
    bool clipped = false;
    Rect2D clip;
    uint32_t first = 0;
    uint32_t count = 0;
};

struct RenderFrame {
    Vec2 viewport{0, 0};
    Color clearColor{0, 0, 0, 1};

    /* CAMERA */
    bool hasCamera = false;
    Mat4 view{1}, projection{1}, viewProjection{1};
    Vec3 cameraPosition{0, 0, 0};
    Vec3 cameraRight{1, 0, 0}, cameraUp{0, 1, 0};

    /* LIGHT */
    bool hasLight = false;
    /// The way the light travels (unit).
    Vec3 lightDirection{0, -1, 0};
    /// Colour times intensity.
    Vec3 lightColor{1, 1, 1};
    Vec3 ambient{0.4f, 0.4f, 0.4f};
    bool shadows = false;
    float shadowStrength = 0.8f;
    int shadowMapSize = 2048;
    /// World to shadow-map clip space.
    Mat4 shadowViewProjection{1};
    /// World size of one shadow-map texel (for the normal offset against acne).
    float shadowTexel = 0.02f;

    /* DRAWS */
    std::vector<MeshInstance> instances;
    std::vector<MeshBatch> opaque;
    std::vector<MeshBatch> transparent;
    std::vector<Mat4> shadowInstances;
    std::vector<ShadowBatch> shadowBatches;
    std::vector<QuadVertex> quadVertices;
    std::vector<QuadBatch> quadBatches;
    std::vector<QuadVertex> uiVertices;
    std::vector<UiBatch> uiBatches;

    /// Empties every list (keeping its memory) and resets the settings.
    void Clear();
    /// Draw calls needed: one per batch of every kind.
    int DrawCallCount() const {
        return static_cast<int>(opaque.size() + transparent.size() + shadowBatches.size() +
                                quadBatches.size() + uiBatches.size());
    }
};

/// RGBA8 in memory order (r in the lowest byte).
inline uint32_t PackColor(const Color& c) {
    auto b = [](float v) { return static_cast<uint32_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

}  // namespace engine
