#pragma once
// The drawing backend behind the RenderSystem: the GL renderer or the null renderer of headless runs.

#include <string>

#include "engine/core/Math.h"
#include "engine/render/RenderFwd.h"

namespace engine {

/// What the last frame drew (and, for the null renderer, would have drawn).
struct RenderStats {
    /// Draw calls of every pass, the shadow pass's among them.
    int drawCalls = 0;
    int shadowDrawCalls = 0;
    /// Enabled mesh renderers with a usable mesh looked at, those drawn, and those outside the view.
    int meshRenderers = 0;
    int meshesVisible = 0;
    int meshesCulled = 0;
    /// Mesh renderers drawn into the shadow map.
    int shadowCasters = 0;
    /// Instanced batches of visible meshes (opaque and see-through).
    int meshBatches = 0;
    /// Triangles of the visible meshes (shadow pass not counted).
    size_t triangles = 0;
    /// World texts, sprites and particles drawn, and interface quads.
    int textMeshes = 0;
    int sprites = 0;
    int particles = 0;
    int uiQuads = 0;
    /// CPU milliseconds spent building the frame and handing it to the backend.
    double buildMs = 0;
    double drawMs = 0;
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    /// "GL" or "null".
    virtual const char* Name() const = 0;
    /// True for the null renderer (nothing reaches a screen).
    virtual bool IsNull() const { return false; }
    /// Size in pixels of what is drawn to.
    virtual Vec2 ViewportSize() const = 0;
    /// Draws the frame; sets stats.drawCalls and stats.shadowDrawCalls.
    virtual void Draw(const RenderFrame& frame, RenderStats& stats) = 0;
    /// Writes the frame just drawn to a PNG at `path`; false (logged) when it cannot.
    virtual bool WriteScreenshot(const std::string& path) = 0;
};

}  // namespace engine
