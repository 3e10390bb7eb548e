#pragma once
// Turns a button's click into a short focus shot of the scene's camera control on one object (demo and test
// scenes use it to show the focus camera and the movement lock).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/ui/UiFwd.h"

namespace game {

class CameraFocusButton : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<CameraFocusButton>& type);
    void OnEnable() override;
    void OnDisable() override;

    /* FIELDS */
    /// The button listened to (this object's when none).
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> target;
    float seconds = 2;
    int clicks = 0;

  private:
    void Clicked();
    engine::Connection connection_;
};

}  // namespace game
