#pragma once
// A simple pointer reader kept beside the joystick: while the primary pointer is held it reports the frame's
// drag in window pixels, reversed (previous position minus current), and announces touches going down and up.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ReflectFwd.h"
#include "game/core/EventDelegates.h"

namespace game {

class HandleInput : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<HandleInput>& type);
    void Start() override;
    void Update() override;

    /// MoveOffset while touches are allowed and one is in progress, else zero.
    engine::Vec2 GetMoveInput() const;

    /// A touch went down.
    ED_Void OnTouchDown;
    /// The touch went up.
    ED_Void OnTouchUp;

    /* FIELDS */
    bool IsCanTouch = true;
    bool IsTouching = false;
    /// The frame's drag, reversed, in window pixels.
    engine::Vec2 MoveOffset{0, 0};

  private:
    engine::Vec2 lastPos_{0, 0};
};

}  // namespace game
