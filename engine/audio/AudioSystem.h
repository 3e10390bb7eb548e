#pragma once
// The audio service of a runtime: owns the output device and its mixer, and once a frame (Animate phase,
// after tweens and animators) brings every playing source up to date:
//   1. the master gain follows the listener volume;
//   2. sources that are gone lose their voices; running fades move their volume fields by the frame's real
//   time;
//   3. each voice's gains follow its source's volume, mute, loop flag and position relative to the listener;
//   4. the device advances (the null device by the frame's real time; a real one plays on its own thread);
//   5. positions are read back: sources whose clip ended stop, and Time() is refreshed.
// Components are only ever touched here, on the main thread; the audio thread sees the mixer alone.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/ObjectId.h"
#include "engine/core/System.h"

namespace engine {

class AudioClip;
class AudioSource;
class Runtime;

class AudioSystem : public System {
  public:
    /// Adds an audio system to `runtime` (the current one when null) and returns it (owned by the runtime):
    /// the SDL output, or the null device when `headless` or when SDL has no audio (one warning is logged).
    /// Null without a runtime.
    static AudioSystem* Create(bool headless, Runtime* runtime = nullptr);
    /// The current runtime's audio system, or nullptr.
    static AudioSystem* Current();

    /// A system playing through `device` (owned); the null device at 48 kHz when none is given.
    explicit AudioSystem(std::unique_ptr<AudioDevice> device = nullptr);
    ~AudioSystem() override;

    void Animate(float dt, float unscaledDt) override;
    /// After the other Animate work, so sources are heard where tweens and animators put them this frame.
    int Order() const override { return 1000; }

    /* LISTENER VOLUME (the current run's; 1 in a new run) */
    /// Scales everything heard, 0..1 (clamped; NaN is 0); takes effect from the next frame. Nothing happens
    /// with no runtime current.
    static void SetListenerVolume(float volume);
    /// The current run's listener volume; 1 with no runtime current.
    static float ListenerVolume();

    /* DEVICE */
    AudioDevice& Device() { return *device_; }
    AudioMixer& Mixer() { return device_->Mixer(); }
    /// The output rate in frames per second.
    int SampleRate() const { return device_->SampleRate(); }
    /// A clip at the output rate through the clip cache; null (logged once) when it cannot be loaded.
    std::shared_ptr<const AudioClip> LoadClip(std::string_view resourcePath) const;
    /// The left and right gains `source` is heard at now (volume, mute, roll-off and pan; not the listener
    /// volume).
    StereoGain GainFor(const AudioSource& source) const;
    /// Sources with a voice or a running fade.
    size_t ActiveSourceCount() const { return entries_.size(); }
    /// How many times each clip (resource path) has started playing in this run, as a source's clip or a
    /// one-shot; for scripts and tests that ask what was heard after it ended.
    const std::map<std::string, int, std::less<>>& StartedClips() const { return started_; }

    /* CALLED BY AudioSource */
    /// Replaces the source's clip voice with a new one that waits `delaySeconds` of real time, then plays.
    void StartSource(AudioSource& source, double delaySeconds);
    /// Ends every voice of the source (its clip and one-shots).
    void StopSource(AudioSource& source);
    /// Holds or resumes the source's clip voice.
    void SetSourcePaused(AudioSource& source, bool paused);
    /// Adds a voice playing `clipPath` once, steered with the source at `volumeScale` times its gain.
    void PlayOneShot(AudioSource& source, std::string_view clipPath, float volumeScale);
    /// Keeps a source in the frame's update while it fades.
    void Track(AudioSource& source);

  private:
    struct OneShot {
        AudioMixer::VoiceId voice = 0;
        float scale = 1;
    };
    struct Entry {
        ObjectId source;
        AudioMixer::VoiceId main = 0;
        std::vector<OneShot> oneShots;
    };
    Entry* Find(ObjectId source);
    Entry& Get(const AudioSource& source);
    void StopVoices(Entry& e);
    void UpdateSource(AudioSource& source, Entry& e, float realDt);
    void ReadBack(AudioSource& source, Entry& e);

    std::unique_ptr<AudioDevice> device_;
    std::vector<Entry> entries_;
    std::map<std::string, int, std::less<>> started_;
};

}  // namespace engine
