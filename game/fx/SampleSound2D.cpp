/*
 * Plays sounds named by a table key. A play call first passes Usable, then lets the run's resolver
 * turn the key into a clip and its settings, and hands these to Sound2D or Sound3D. The id that
 * comes back is stored under the key, which is how the stop and query calls find a flat effect
 * again. Resolvers and ids share the State that Run returns, so the resolvers must be set before a
 * run's first sound. Background music keeps no id here.
 */
#include "game/fx/SampleSound2D.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "game/config/SoundTemplate.h"
#include "game/fx/Sound2D.h"
#include "game/fx/Sound3D.h"

namespace game {

struct SampleSound2D::State {
    Key2Audio OnKey2Audio;
    Key2AudioNoParam OnKey2AudioNoParam;
    std::map<std::string, int32_t> sSoundKeys;
    std::map<std::string, int32_t> s3DSoundKeys;
};

// With no current run, a static state steps in, so callers can take the reference without a check.
// Resolvers set there are not seen by a run that starts later.
SampleSound2D::State& SampleSound2D::Run() {
    if (State* run = engine::RunState<State>::Current()) return *run;
    static State outsideAnyRun;
    return outsideAnyRun;
}

SampleSound2D::Key2Audio& SampleSound2D::OnKey2Audio() {
    return Run().OnKey2Audio;
}

SampleSound2D::Key2AudioNoParam& SampleSound2D::OnKey2AudioNoParam() {
    return Run().OnKey2AudioNoParam;
}

// Callers must stop on false: the resolver is invoked right after this check, and calling an empty
// std::function throws.
bool SampleSound2D::Usable(const std::string& key, bool needsFullResolver) {
    if (key.empty()) {
        engine::Log::Warning("音效Key为空。输入错误");
        return false;
    }
    if (SoundTemplate::Tem(key) == nullptr) {
        engine::Log::Warning("确认音效配置表！key不存在" + key);
        return false;
    }
    // The two resolvers are installed separately, so the test looks at the one the caller is about
    // to use.
    if (needsFullResolver ? !OnKey2Audio() : !OnKey2AudioNoParam()) {
        engine::Log::Error("必须做一个Key转audio信息的代理！");
        return false;
    }
    return true;
}

// An unknown key gives 0, the id that stands for nothing playing, and the callers pass it on to
// Sound2D unchecked.
int32_t SampleSound2D::LastId(const std::string& key) {
    const State& s = Run();
    auto it = s.sSoundKeys.find(key);
    return it == s.sSoundKeys.end() ? 0 : it->second;
}

// A later play replaces the earlier id, even with 0. If a key was played as 5 and then as 6,
// StopEffect reaches 6 and 5 can no longer be addressed by key. Positional ids go to their own
// map, so a 3D play does not disturb the flat id.
void SampleSound2D::Remember(const std::string& key, int32_t id, bool positional) {
    State& s = Run();
    (positional ? s.s3DSoundKeys : s.sSoundKeys)[key] = id;
}

int32_t SampleSound2D::PlayEffect(const std::string& key) {
    if (!Usable(key, true)) return 0;
    std::string clip;
    bool isLoop = false;
    float delay = 0;
    float volume = 1;
    // The resolver fills these by reference; whatever it leaves alone keeps the value set above,
    // such as volume 1 and no delay.
    OnKey2Audio()(key, clip, isLoop, delay, volume);
    const int32_t id = Sound2D::PlayEffect(clip, isLoop, delay, volume);
    Remember(key, id, false);
    return id;
}

int32_t SampleSound2D::PlayEffect(const std::string& key, bool isLoop, float delay, float volume) {
    if (!Usable(key, false)) return 0;
    std::string clip;
    // Here the resolver supplies the clip alone; loop, delay and volume come from the caller,
    // whatever the table says.
    OnKey2AudioNoParam()(key, clip);
    const int32_t id = Sound2D::PlayEffect(clip, isLoop, delay, volume);
    Remember(key, id, false);
    return id;
}

int32_t SampleSound2D::Play3DEffect(const engine::GameObject* obj, const std::string& key,
                                    float minDistance) {
    if (obj == nullptr) {
        engine::Log::Warning("Play3DEffect " + key + ": no object");
        return 0;
    }
    return Play3DEffect(obj->transform().Position(), key, minDistance);
}

int32_t SampleSound2D::Play3DEffect(const engine::Vec3& pos, const std::string& key, float minDistance) {
    if (!Usable(key, true)) return 0;
    std::string clip;
    bool isLoop = false;
    float delay = 0;
    float volume = 1;
    OnKey2Audio()(key, clip, isLoop, delay, volume);
    const int32_t id = Sound3D::PlayEffect(pos, clip, minDistance, isLoop, delay, volume, key);
    Remember(key, id, true);
    return id;
}

void SampleSound2D::StopEffect(const std::string& key) {
    Sound2D::StopEffect(LastId(key));
}

void SampleSound2D::StopAllEffect() {
    Sound2D::StopAllEffect();
}

bool SampleSound2D::IsEffectPlaying(const std::string& key) {
    return Sound2D::IsEffectPlaying(LastId(key));
}

float SampleSound2D::GetEffectTime(const std::string& key) {
    return Sound2D::GetEffectTime(LastId(key));
}

engine::AudioSource* SampleSound2D::QueryEffect(const std::string& key) {
    return Sound2D::QueryEffect(LastId(key));
}

void SampleSound2D::PlayBackground(const std::string& key, float fadeInDuration) {
    if (!Usable(key, true)) return;
    std::string clip;
    bool isLoop = false;
    float delay = 0;
    float volume = 1;
    // The loop flag and delay are resolved because the signature asks for them, then dropped: only
    // clip and volume go on to the background player.
    OnKey2Audio()(key, clip, isLoop, delay, volume);
    Sound2D::PlayBackground(clip, volume, fadeInDuration);
}

engine::AudioSource* SampleSound2D::GetBackground() {
    return Sound2D::GetBackground();
}

void SampleSound2D::StopBackground() {
    Sound2D::StopBackground();
}

bool SampleSound2D::GetIsSoundEffectMute() {
    return Sound2D::GetIsSoundEffectMute();
}

void SampleSound2D::SetIsSoundEffectMute(bool mute) {
    Sound2D::SetIsSoundEffectMute(mute);
}

bool SampleSound2D::GetIsBackgroundMute() {
    return Sound2D::GetIsBackgroundMute();
}

void SampleSound2D::SetIsBackgroundMute(bool mute) {
    Sound2D::SetIsBackgroundMute(mute);
}

}  // namespace game
