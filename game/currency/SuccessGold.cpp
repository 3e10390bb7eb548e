/*
 * Plays a particle burst sized by a gold number and reloads the current scene when it ends. Play
 * sets playing_, and Update polls the particle system while that flag is set, so scenes where Play
 * was not called are left alone.
 */
#include "game/currency/SuccessGold.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/LoadingScene.h"
#include "game/core/TansyUtils.h"

namespace game {

void SuccessGold::Awake() {
    if (!particle) particle = GetComponent<engine::ParticleSystem>();
}

void SuccessGold::Play(int goldNumber) {
    engine::Log::Info("Particle start:" + std::to_string(goldNumber));
    engine::ParticleSystem* ps = particle.Get();
    if (ps == nullptr) {
        engine::Log::Error("SuccessGold: no particle system");
        return;
    }
    if (ps->bursts.empty()) ps->bursts.push_back({});
    // Integer division drops the last digit: 255 gives 25 coins, 9 gives none. The lower bound
    // turns a negative number into an empty burst.
    ps->bursts.front().count = std::max(0, goldNumber / 10);
    // A looping system would never stop, and the scene would never reload.
    ps->looping = false;
    ps->Play();
    playing_ = true;
}

void SuccessGold::TestPlay() {
    Play(TansyUtils::RandomInt(5, 999));
}

void SuccessGold::Update() {
    if (!playing_) return;
    const engine::ParticleSystem* ps = particle.Get();
    if (ps != nullptr && ps->IsPlaying()) return;
    // Cleared before the scene change, so that the next Update does not request it again.
    playing_ = false;
    engine::Log::Info("Particle Stop");
    engine::Runtime* rt = engine::Runtime::Current();
    const engine::Scene* scene = rt != nullptr ? rt->ActiveScene() : nullptr;
    if (scene != nullptr) LoadingScene::GotoScene(scene->Name(), "LoadingScene");
}

void SuccessGold::Reflect(engine::TypeBuilder<SuccessGold>& type) {
    type.Field("particle", &SuccessGold::particle);
}

}  // namespace game
