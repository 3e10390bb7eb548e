/*
 * Drives a fill image from elapsed real time until the platform reports that it is ready. Start
 * stores the starting time, Update works out the progress from it, and Show copies that to the
 * image.
 */
#include "game/core/LoadingProgressBar.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "game/platform/QZApplication.h"

namespace game {

void LoadingProgressBar::Start() {
    if (engine::Runtime* rt = engine::Runtime::Current()) startTime_ = rt->clock().RealtimeSinceStartup();
    Show();
}

void LoadingProgressBar::Update() {
    const QZApplication* app = QZApplication::Current();
    if (app != nullptr && app->isInitFinish) {
        progress_ = 1;
    } else if (engine::Runtime* rt = engine::Runtime::Current()) {
        const double elapsed = rt->clock().RealtimeSinceStartup() - startTime_;
        // A zero or negative setting counts as one second, which avoids dividing by zero.
        const double expected = expectedSeconds > 0 ? expectedSeconds : 1;
        // With 1.5 expected seconds, 0.75 elapsed gives 0.45, and from 1.5 on it stays at 0.9.
        progress_ = std::max(progress_, static_cast<float>(std::min(0.9, 0.9 * elapsed / expected)));
    }
    Show();
}

void LoadingProgressBar::Show() {
    if (engine::Image* fill = mFill.Get()) fill->fillAmount = progress_;
}

void LoadingProgressBar::Reflect(engine::TypeBuilder<LoadingProgressBar>& type) {
    type.Field("mFill", &LoadingProgressBar::mFill)
        .Field("expectedSeconds", &LoadingProgressBar::expectedSeconds);
}

}  // namespace game
