#pragma once
// Registration of the sound players' component types, and what the 2D and 3D effect players share.

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace game {

/// Effect sources by the id a player handed out.
using EffectSourceMap = std::map<int32_t, engine::Ref<engine::AudioSource>>;

/// The source playing effect `id`; none when the id is unknown or its source is gone.
engine::AudioSource* FindEffectSource(const EffectSourceMap& sources, int32_t id);

/// Gives `source` the clip, loop and volume of a sound effect, muted with the effect switch, and starts it
/// (after `delay` seconds when it is positive).
void StartEffectClip(engine::AudioSource& source, const std::string& clipResName, bool isLoop, float volume,
                     float delay);

}  // namespace game
