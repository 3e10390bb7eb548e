#pragma once
// The desktop output: an SDL2 audio device (32-bit float stereo) whose callback renders the mixer on SDL's
// audio thread. No SDL header is needed to use it.
//
// Implements: AudioDevice::SampleRate (the rate SDL granted), IsNull (false). Voices advance on the audio
// thread, so Update does nothing.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SdlAudioDevice final : public AudioDevice {
  public:
    /// Opens the default output at about `wantedRate` frames per second and starts it. Null when SDL has no
    /// audio (the reason is put in `error`).
    static std::unique_ptr<SdlAudioDevice> Open(int wantedRate, std::string& error);
    /// Stops the audio thread and closes the device.
    ~SdlAudioDevice() override;

    int SampleRate() const override { return sampleRate_; }
    bool IsNull() const override { return false; }

  private:
    SdlAudioDevice() = default;
    static void Callback(void* self, uint8_t* stream, int bytes);

    uint32_t device_ = 0;  // an SDL_AudioDeviceID
    int sampleRate_ = 0;
};

}  // namespace engine
