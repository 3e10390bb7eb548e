/*
 * Computes the distance and pan gains that AudioSystem::GainFor combines for a source.
 */
#include "engine/audio/AudioTypes.h"

#include <algorithm>
#include <cmath>

namespace engine {

float RolloffGain(AudioRolloffMode mode, float minDistance, float maxDistance, float distance) {
    const float minD = minDistance > 0.001f ? minDistance : 0.001f;  // also NaN
    const float d = distance > 0 ? distance : 0;
    if (d <= minD) return 1;
    if (mode == AudioRolloffMode::Linear) {
        if (!(maxDistance > minD) || d >= maxDistance) return 0;
        // With minD 1 and maxDistance 5, distance 2 gives 3 / 4 = 0.75.
        return (maxDistance - d) / (maxDistance - minD);
    }
    return minD / d;
}

StereoGain PanGain(float pan) {
    const float p = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    // Only the far side is lowered: pan 0.5 gives left 0.5, right 1.
    return {std::min(1.0f, 1.0f - p), std::min(1.0f, 1.0f + p)};
}

}  // namespace engine
