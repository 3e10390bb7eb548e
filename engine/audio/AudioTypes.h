#pragma once
// Small shared types of the audio service: distance roll-off, stereo pan, and the registration of the audio
// component types.

namespace engine {

/// How a spatial source fades with distance from the listener.
enum class AudioRolloffMode {
    /// gain = minDistance / max(distance, minDistance): full inside minDistance, halving as distance doubles.
    Logarithmic,
    /// gain 1 at minDistance falling in a straight line to 0 at maxDistance.
    Linear,
};

/// Left and right channel gains of a voice.
struct StereoGain {
    float left = 1;
    float right = 1;
    bool operator==(const StereoGain&) const = default;
};

/// Gain 0..1 of a source `distance` metres from the listener. A minDistance at or below zero counts as a
/// millimetre; a linear roll-off whose maxDistance is not beyond minDistance is a hard edge at minDistance.
float RolloffGain(AudioRolloffMode mode, float minDistance, float maxDistance, float distance);

/// Balance pan: -1 is hard left, 0 centre (both channels at full gain), 1 hard right. Out-of-range and NaN
/// pans are clamped (NaN is centre).
StereoGain PanGain(float pan);

}  // namespace engine
