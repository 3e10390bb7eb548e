#pragma once
// The voice table and the mixer behind every audio device. The main thread starts, stops and steers voices by
// id; the device's audio thread (or the null device, once a frame) renders and advances them. Every call
// takes the mixer's lock, so the two threads only ever share this table, never a component.
//
// A voice plays one clip from a position in frames; a negative start position is a wait of that many silent
// frames (a delayed start that stays sample-exact on a real device). Gain changes are ramped linearly across
// the next rendered block so volume steps and fades never click; a stopped voice is ramped to silence over
// one block before it is dropped. The output is interleaved stereo floats, clamped to [-1, 1].

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/audio/AudioTypes.h"

namespace engine {

class AudioClip;

class AudioMixer {
  public:
    /// Identifies a voice; 0 is none. Ids are never reused.
    using VoiceId = uint64_t;
    /// The output is always interleaved left, right.
    static constexpr int OutputChannels = 2;

    /// Adds a voice playing `clip` (not null) from `startFrame` (negative: that many silent frames first) at
    /// `gain`. Returns its id.
    VoiceId Start(std::shared_ptr<const AudioClip> clip, bool loop, StereoGain gain, int64_t startFrame = 0);
    /// Ends a voice (ramped out over the next block). Unknown or ended ids are ignored.
    void Stop(VoiceId id);
    /// Sets a voice's gains (each clamped to 0..4, NaN is 0); the change is ramped across the next block.
    void SetGain(VoiceId id, StereoGain gain);
    /// A paused voice neither advances nor sounds.
    void SetPaused(VoiceId id, bool paused);
    /// A looping voice wraps to its start; one that does not ends at the clip's last frame.
    void SetLoop(VoiceId id, bool loop);
    /// Gain 0..1 applied to the whole mix (the listener volume), ramped like voice gains.
    void SetMasterGain(float gain);
    float MasterGain() const;

    /// Position of a voice in frames of its clip (negative while a delayed start waits); none once it has
    /// ended or was stopped.
    std::optional<int64_t> Position(VoiceId id) const;
    /// Voices still playing, waiting or paused (stopped ones fading out are not counted).
    size_t VoiceCount() const;

    /// Mixes `frames` stereo frames into `out` (overwritten) and advances every voice: the audio thread's
    /// call.
    void Render(float* out, int frames);
    /// Advances every voice by `frames` without sound, dropping the ones that end: the null device's call.
    void Advance(int64_t frames);

  private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        int64_t frame = 0;
        bool loop = false;
        bool paused = false;
        bool stopping = false;  // ramping to silence; dropped after its next block
        StereoGain target;
        StereoGain current;
    };
    Voice* FindLocked(VoiceId id);
    const Voice* FindLocked(VoiceId id) const;
    // Mixes one voice into `out`; false when the voice has ended and must be dropped.
    static bool MixVoice(Voice& v, float* out, int frames);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    float master_ = 1;
    float masterCurrent_ = 1;
};

}  // namespace engine
