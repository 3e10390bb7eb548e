#pragma once
// The renderer of headless runs and tests: draws nothing and counts the draw calls a GL renderer would make
// for the same frame (the frame itself stays readable through RenderSystem::Frame()).

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer final : public Renderer {
  public:
    /// A screen of `size` pixels (the portrait window's default).
    explicit NullRenderer(Vec2 size = {540, 960}) : size_(size) {}

    const char* Name() const override { return "null"; }
    bool IsNull() const override { return true; }
    Vec2 ViewportSize() const override { return size_; }
    void SetViewportSize(Vec2 size) { size_ = size; }
    void Draw(const RenderFrame& frame, RenderStats& stats) override;
    /// Always false: there are no pixels (logged).
    bool WriteScreenshot(const std::string& path) override;

    int FramesDrawn() const { return frames_; }

  private:
    Vec2 size_;
    int frames_ = 0;
};

}  // namespace engine
