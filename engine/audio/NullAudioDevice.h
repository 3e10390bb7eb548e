#pragma once
// The silent device: plays nothing, but advances every voice by each frame's real time, so playback state and
// positions read exactly as they would on a sound card. Used headless, in tests, and when there is no device.

#include "engine/audio/AudioDevice.h"

namespace engine {

class NullAudioDevice final : public AudioDevice {
  public:
    /// A device running at `sampleRate` frames per second (at least 1).
    explicit NullAudioDevice(int sampleRate = 48000);

    int SampleRate() const override { return sampleRate_; }
    bool IsNull() const override { return true; }
    /// Advances the voices by `realSeconds` (negative and NaN count as 0); fractions of a frame carry over.
    void Update(double realSeconds) override;

  private:
    int sampleRate_;
    double carry_ = 0;  // frames owed from earlier updates, below one
};

}  // namespace engine
