#pragma once
// Forward declarations of the audio classes, for headers that name them only as Ref<T>, pointer, reference,
// parameter or return type. Code that uses one includes its header.

namespace engine {

class AudioClip;
class AudioDevice;
class AudioListener;
class AudioMixer;
class AudioSource;
class AudioSystem;
class NullAudioDevice;
class SdlAudioDevice;

}  // namespace engine
