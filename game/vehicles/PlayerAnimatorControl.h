#pragma once
// On each selectable character model under the walking body: Show() makes this model the visible one and
// hands its animator to the body's PlayerMotion; Hide() hides it. Entry points for interface controls and
// scene events.

#include "engine/anim/AnimFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class PlayerMotion;

class PlayerAnimatorControl : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<PlayerAnimatorControl>& type);
    /// Name of the walking body's scene object.
    static constexpr const char* PlayerObjectName = "Player";

    void Awake() override;

    /// Activates this model and makes its animator the body's.
    void Show();
    /// Deactivates this model.
    void Hide();
    /// "Show" and "Hide" from animation events and scene messages.
    bool HandleMessage(std::string_view name, std::string_view argument) override;

    /* FIELDS */
    engine::Ref<engine::Animator> animator;
    engine::Ref<PlayerMotion> playerMotion;

  private:
    void FindPlayer();
};

}  // namespace game
