#pragma once
// The renderer as a frame phase: each frame it simulates the particle systems (Animate) and draws the scene
// from the main camera, then the screen interface's draw list on top (Render, after every other system's
// Render), on its backend: the GL renderer in a window, the null renderer headless.
//
// Components that draw (Camera, Light, MeshRenderer, TextMesh, SpriteRenderer, ParticleSystem) put themselves
// on the system's lists while enabled; the lists hold ids, never pointers. A system added after components
// were enabled picks them up when it is made.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectId.h"
#include "engine/core/System.h"
#include "engine/render/Draw2D.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class Runtime;
class SpriteRenderer;
class TextMesh;

class RenderSystem final : public System {
  public:
    /// Render runs after every other system's Render (the screen interface builds its list first).
    static constexpr int RenderOrder = 1000;

    /// A system drawing `runtime`'s scenes with `backend` (owned).
    RenderSystem(Runtime& runtime, std::unique_ptr<Renderer> backend);
    ~RenderSystem() override;

    /// The render system of the current runtime, or nullptr.
    static RenderSystem* Current();
    /// Adds a render system with the null renderer to `runtime` (headless runs) and returns it.
    static RenderSystem* AddHeadless(Runtime& runtime);

    int Order() const override { return RenderOrder; }
    void Animate(float dt, float unscaledDt) override;
    void Render() override;

    /* SCREEN */
    Renderer& backend() const { return *backend_; }
    bool IsHeadless() const { return backend_->IsNull(); }
    /// Pixels of what is drawn to (the window's drawable, or the null renderer's size).
    Vec2 ScreenSize() const { return backend_->ViewportSize(); }
    /// The screen interface's list for this frame, drawn over the scene. Call each frame before Render; the
    /// list must live until this frame's Render has run, and is forgotten after it.
    void SetUiDrawList(const Draw2DList* list) { ui_ = list; }
    /// Writes a PNG of the next frame drawn to `path`, then calls `done` with the outcome (false headless).
    void RequestScreenshot(std::string path, std::function<void(bool ok)> done = {});
    bool ScreenshotPending() const { return !screenshots_.empty(); }
    /// With the null renderer, builds the frame only every `every`th time Render runs (1, the default: every
    /// time). A headless game has no pixels and nobody reads its frame; building a sample of them still puts
    /// the scene's content through the frame builder. Values below 1 count as 1.
    void SetHeadlessBuildInterval(int every) { headlessBuildInterval_ = every < 1 ? 1 : every; }

    /* STATE */
    /// What the last frame drew.
    const RenderStats& Stats() const { return stats_; }
    /// The last frame as built for the backend.
    const RenderFrame& Frame() const { return frame_; }
    /// Frames drawn so far.
    uint64_t FrameCount() const { return frames_; }
    /// The camera drawn with: the enabled one tagged "MainCamera", else the first enabled; nullptr when none.
    Camera* MainCamera() const;
    /// The first enabled light, or nullptr.
    Light* MainLight() const;
    const RenderLists& Lists() const { return lists_; }

    /* LISTS (the drawing components' OnEnable and OnDisable) */
    void Track(Camera& c);
    void Untrack(Camera& c);
    void Track(Light& l);
    void Untrack(Light& l);
    void Track(MeshRenderer& r);
    void Untrack(MeshRenderer& r);
    void Track(TextMesh& t);
    void Untrack(TextMesh& t);
    void Track(SpriteRenderer& s);
    void Untrack(SpriteRenderer& s);
    void Track(ParticleSystem& p);
    void Untrack(ParticleSystem& p);

  private:
    struct Screenshot {
        std::string path;
        std::function<void(bool)> done;
    };
    void PickUpEnabled();
    // Unordered lists: O(1) add and remove through the slot each component keeps.
    template <typename T>
    static void AddTo(std::vector<ObjectId>& list, T& c);
    template <typename T>
    static void RemoveFrom(std::vector<ObjectId>& list, T& c);

    Runtime& runtime_;
    std::unique_ptr<Renderer> backend_;
    FrameBuilder builder_;
    RenderLists lists_;
    RenderFrame frame_;
    RenderStats stats_;
    const Draw2DList* ui_ = nullptr;
    std::vector<Screenshot> screenshots_;
    uint64_t frames_ = 0;
    int headlessBuildInterval_ = 1;
    uint64_t renderCalls_ = 0;
};

}  // namespace engine
