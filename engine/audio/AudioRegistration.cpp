/*
 * Describes the audio components to the type registry by pairing text names with enum values and
 * member pointers.
 */
#include "engine/audio/AudioRegistration.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"

namespace engine {

void RegisterAudioTypes() {
    TypeRegistry& reg = TypeRegistry::Get();

    reg.AddEnum<AudioRolloffMode>("AudioRolloffMode",
                                  {{"Logarithmic", static_cast<int64_t>(AudioRolloffMode::Logarithmic)},
                                   {"Linear", static_cast<int64_t>(AudioRolloffMode::Linear)}});

    // Only these nine members are registered; playback state such as state_ and time_ is left out.
    // Each string is separate from its member, so renaming a member in C++ leaves the registered
    // name as it was.
    reg.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("rolloffMode", &AudioSource::rolloffMode);

    reg.Register<AudioListener>("AudioListener");
}

}  // namespace engine
