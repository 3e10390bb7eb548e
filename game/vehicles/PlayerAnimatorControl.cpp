/*
 * Shows or hides one character model and, on showing, points the body's PlayerMotion at this
 * model's animator, so that the animation parameters go to the visible model. The body is looked
 * up on waking and again in Show() if there is none yet. Hide() leaves the body's animator
 * reference as it is, and Show() does not hide other models, so callers pair the two.
 */
#include "game/vehicles/PlayerAnimatorControl.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "game/vehicles/PlayerMotion.h"

namespace game {

void PlayerAnimatorControl::Awake() {
    if (!animator) animator = GetComponent<engine::Animator>();
    FindPlayer();
}

void PlayerAnimatorControl::FindPlayer() {
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr) return;
    for (engine::GameObject* go : rt->FindAllByName(PlayerObjectName)) {
        // An object that merely shares the name is passed over; the first one that also carries a
        // PlayerMotion wins.
        if (auto* motion = go->GetComponent<PlayerMotion>()) {
            playerMotion = motion;
            return;
        }
    }
}

void PlayerAnimatorControl::Show() {
    gameObject().SetActive(true);
    if (!playerMotion) FindPlayer();
    PlayerMotion* motion = playerMotion.Get();
    if (motion == nullptr) {
        engine::Log::Warning("PlayerAnimatorControl on '" + Name() + "': no \"Player\" with a PlayerMotion");
        return;
    }
    motion->m_Animator = animator;
}

void PlayerAnimatorControl::Hide() {
    gameObject().SetActive(false);
}

bool PlayerAnimatorControl::HandleMessage(std::string_view name, std::string_view /*argument*/) {
    if (name == "Show") {
        Show();
        return true;
    }
    if (name == "Hide") {
        Hide();
        return true;
    }
    return false;
}

void PlayerAnimatorControl::Reflect(engine::TypeBuilder<PlayerAnimatorControl>& type) {
    type.Field("animator", &PlayerAnimatorControl::animator)
        .Field("playerMotion", &PlayerAnimatorControl::playerMotion);
}

}  // namespace game
