#pragma once
// The start screen's loading bar: fills towards nine tenths over the time the platform usually needs to get
// ready, and to the end once it is.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"

namespace engine {
class Image;
}

namespace game {

class LoadingProgressBar : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<LoadingProgressBar>& type);
    /* LIFECYCLE */
    void Start() override;
    void Update() override;

    /// The bar's progress, 0 to 1.
    float Progress() const { return progress_; }

    /* FIELDS */
    /// The filled image that shows the progress.
    engine::Ref<engine::Image> mFill;
    /// Real seconds to reach nine tenths while the platform is not ready.
    float expectedSeconds = 1.5f;

  private:
    void Show();

    double startTime_ = 0;
    float progress_ = 0;
};

}  // namespace game
