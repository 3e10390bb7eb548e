#pragma once
// Where the mix goes. A device owns the mixer (so the mixer outlives the audio thread that reads it) and says
// how voices advance: a real device advances them from its audio thread as it plays; the null device advances
// them by each frame's real time.
//
// Backends: SdlAudioDevice (engine/audio/SdlAudioDevice.h, the desktop output) and NullAudioDevice (headless
// runs, tests, and machines without sound).

#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    /// Frames per second of the output; clips are resampled to it at load.
    virtual int SampleRate() const = 0;
    /// True when nothing is heard (the null device).
    virtual bool IsNull() const = 0;
    /// Called once a frame on the main thread, after the voices were updated, with the frame's real length in
    /// seconds.
    virtual void Update(double /*realSeconds*/) {}
    /// The voice table this device plays.
    AudioMixer& Mixer() { return mixer_; }
    const AudioMixer& Mixer() const { return mixer_; }

  protected:
    AudioDevice() = default;
    AudioMixer mixer_;
};

}  // namespace engine
