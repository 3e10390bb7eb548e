/*
 * Finds an effect's source by id, and sets up and starts a source; clip, loop, mute and volume are
 * set before the start, so the sound does not begin with settings from an earlier use.
 */
#include "game/fx/FxTypes.h"

#include "engine/audio/AudioSource.h"
#include "game/fx/Sound2D.h"

namespace game {

engine::AudioSource* FindEffectSource(const EffectSourceMap& sources, int32_t id) {
    auto it = sources.find(id);
    return it == sources.end() ? nullptr : it->second.Get();
}

void StartEffectClip(engine::AudioSource& source, const std::string& clipResName, bool isLoop, float volume,
                     float delay) {
    source.SetClip(clipResName);
    source.loop = isLoop;
    source.mute = Sound2D::GetIsSoundEffectMute();
    source.volume = volume;
    source.playOnAwake = true;
    if (delay > 0) {
        source.PlayDelayed(delay);
    } else {
        source.Play();
    }
}

}  // namespace game
