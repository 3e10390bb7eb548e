#pragma once
// The OpenGL ES 3.0 backend: a shadow pass into a depth map from the light, the opaque meshes as instanced
// batches (lit, unlit or car paint), see-through meshes far to near, world quads (text, sprites, particles)
// blended over them, then the screen interface with its clips. Draws into a Window's context.
//
// Implements: mesh upload on first use and on version change (buffers freed once the mesh is gone), file
// textures loaded on first use (a missing one draws white, or transparent for a property-block texture), font
// atlases re-uploaded when they change, 3 x 3 PCF shadows, screenshots of the back buffer.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/ImageFile.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"

namespace engine {

class Window;

class GlRenderer final : public Renderer {
  public:
    /// A renderer for `window` (shared, so its context outlives the renderer's GL objects). nullptr with
    /// `error` set when the shaders cannot be built.
    static std::unique_ptr<GlRenderer> Create(std::shared_ptr<Window> window, std::string& error);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    const char* Name() const override { return "GL"; }
    Vec2 ViewportSize() const override;
    void Draw(const RenderFrame& frame, RenderStats& stats) override;
    bool WriteScreenshot(const std::string& path) override;

    /// The pixels of the frame just drawn, rows from the top.
    std::optional<ImageFile> ReadPixels() const;
    /// What a program's uniform holds now (x for a float), or none when it has no such uniform; for tests
    /// that check property blocks reach the shader.
    std::optional<Vec4> UniformValue(ShaderKind shader, std::string_view name);
    /// The driver's renderer and version strings.
    std::string Description() const;

  private:
    struct State;
    explicit GlRenderer(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

}  // namespace engine
