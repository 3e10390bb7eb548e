#include "game/fx/FloatingText.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/RunState.h"
#include "engine/core/Runtime.h"
#include "game/fx/FloatingTextPlayer.h"

namespace game {

namespace {
// What a run remembers: the player last found (looked for again once it is gone, as after a scene change),
// and whether its absence has been reported since it was last there.
struct PlayerOfRun {
    engine::Ref<FloatingTextPlayer> s_player;
    bool s_missingLogged = false;
};
}  // namespace

void FloatingText::Show(const std::string& text, engine::Vec3 worldPosition, int channel) {
    engine::Runtime* rt = engine::Runtime::Current();
    PlayerOfRun* run = rt ? &engine::RunState<PlayerOfRun>::Of(*rt) : nullptr;
    FloatingTextPlayer* player = run ? run->s_player.GetAlive() : nullptr;
    if (run != nullptr && (player == nullptr || !player->IsActiveAndEnabled())) {
        player = rt->FindObjectOfType<FloatingTextPlayer>();
        run->s_player = player;
    }
    if (player == nullptr) {
        if (run == nullptr || !run->s_missingLogged) {
            if (run != nullptr) run->s_missingLogged = true;
            engine::Log::Warning("FloatingText: no FloatingTextPlayer in the scene, '" + text +
                                 "' not shown");
        }
        return;
    }
    run->s_missingLogged = false;
    player->Play(text, worldPosition, channel);
}

}  // namespace game
