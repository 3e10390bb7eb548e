#pragma once
// The fading loading overlay: its full-screen image "Image" fades to opaque white to cover the screen and
// back to clear to uncover it, 0.3 s each in real time (a paused game still changes scenes).

#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/core/LoadingScene.h"

namespace engine {
class Image;
}

namespace game {

class LoadingSceneFade : public LoadingScene {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<LoadingSceneFade>& type);
    /// Seconds of each fade.
    static constexpr float FadeSeconds = 0.3f;
    /// The name of the overlay's image object.
    static constexpr const char* ImageName = "Image";

    /// Finds the image under this object and makes it clear white.
    void Init() override;
    void Enter(std::function<void()> callback) override;
    void Exit(std::function<void()> callback) override;

    /// The overlay image.
    engine::Ref<engine::Image> image;

  private:
    void FadeTo(float alpha, std::function<void()> callback);
};

}  // namespace game
