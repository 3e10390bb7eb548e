#include "engine/audio/NullAudioDevice.h"

#include <cmath>

namespace engine {

NullAudioDevice::NullAudioDevice(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 1) {}

void NullAudioDevice::Update(double realSeconds) {
    if (!(realSeconds > 0)) return;
    const double exact = realSeconds * sampleRate_ + carry_;
    // The epsilon keeps 60 updates of 1/60 s at exactly one second of frames: 1/60 is not exact in binary.
    const double whole = std::floor(exact + 1e-6);
    carry_ = exact - whole;
    mixer_.Advance(static_cast<int64_t>(whole));
}

}  // namespace engine
