#include "game/fx/FloatingText.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "game/fx/FloatingTextPlayer.h"

namespace game {

namespace {
// The player last found; looked for again once it is gone (a new scene, a new run).
engine::Ref<FloatingTextPlayer> s_player;
bool s_missingLogged = false;
}  // namespace

void FloatingText::Show(const std::string& text, engine::Vec3 worldPosition, int channel) {
    FloatingTextPlayer* player = s_player.GetAlive();
    if (player == nullptr || !player->IsActiveAndEnabled()) {
        engine::Runtime* rt = engine::Runtime::Current();
        player = rt != nullptr ? rt->FindObjectOfType<FloatingTextPlayer>() : nullptr;
        s_player = player;
    }
    if (player == nullptr) {
        if (!s_missingLogged) {
            s_missingLogged = true;
            engine::Log::Warning("FloatingText: no FloatingTextPlayer in the scene, '" + text +
                                 "' not shown");
        }
        return;
    }
    s_missingLogged = false;
    player->Play(text, worldPosition, channel);
}

}  // namespace game
