#pragma once
// Clips made in code for the audio tests, put in the clip cache under "Test/..." paths at 48 kHz.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audiotest {

constexpr int Rate = 48000;

/// A clip of `seconds` at 48 kHz holding `value` in every sample, cached under `path`.
inline void AddConstantClip(const std::string& path, double seconds, float value = 1.0f, int channels = 1) {
    const auto frames = static_cast<size_t>(seconds * Rate + 0.5);
    auto clip = engine::AudioClip::FromSamples(
        std::vector<float>(frames * static_cast<size_t>(channels), value), channels, Rate, Rate, path);
    engine::AudioClip::AddToCache(path, clip);
}

}  // namespace audiotest
