/*
 * Implements the overlay steps of LoadingScene as fades of a single image. Init finds the image
 * and makes it clear, then Enter and Exit both go through FadeTo with a target alpha of 1 or 0.
 * The callback given to FadeTo is what moves the scene change on, so it has to run on every path.
 */
#include "game/core/LoadingSceneFade.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/tween/TweenFacade.h"
#include "engine/ui/Image.h"
#include "game/platform/QZUtils.h"

namespace game {

void LoadingSceneFade::Init() {
    engine::Image* found = QZUtils::FindComponent<engine::Image>(&gameObject(), ImageName);
    image = found;
    if (found == nullptr) {
        engine::Log::Error("LoadingSceneFade on " + Name() +
                           ": no image named \"Image\"; the change does not fade");
        return;
    }
    // White even while clear, so the fade changes alpha alone and does not pass through grey.
    found->color = {1, 1, 1, 0};
}

void LoadingSceneFade::Enter(std::function<void()> callback) {
    FadeTo(1, std::move(callback));
}

void LoadingSceneFade::Exit(std::function<void()> callback) {
    FadeTo(0, std::move(callback));
}

void LoadingSceneFade::FadeTo(float alpha, std::function<void()> callback) {
    engine::Image* target = image.Get();
    if (target == nullptr) {
        // Without an image the change goes on unseen rather than never ending.
        if (callback) callback();
        return;
    }
    // The tween's lambdas hold this reference rather than the raw pointer, because the image may
    // be destroyed mid-fade.
    const engine::Ref<engine::Image> ref = target;
    engine::tween::ColorTo(
        target, [ref] { return ref.Get() ? ref.Get()->color : engine::Color::Clear(); },
        [ref](const engine::Color& c) {
            if (engine::Image* i = ref.Get()) i->color = c;
        },
        engine::Color{1, 1, 1, alpha}, FadeSeconds)
        .SetRealTime()
        .SetEase(engine::Ease::Linear)
        .OnComplete(std::move(callback));
}

void LoadingSceneFade::Reflect(engine::TypeBuilder<LoadingSceneFade>& type) {
    type.Base<LoadingScene>().Field("image", &LoadingSceneFade::image);
}

}  // namespace game
