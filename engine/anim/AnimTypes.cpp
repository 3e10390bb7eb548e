#include "engine/anim/AnimTypes.h"

#include <algorithm>

namespace engine {

Vec3 AnimTrack::Sample(float time) const {
    if (keys.empty()) return Vec3(0, 0, 0);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key strictly after `time`; the one before it is at or before `time`.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimKey& k) { return t < k.time; });
    const AnimKey& b = *next;
    const AnimKey& a = *(next - 1);
    if (property == AnimProperty::Active) return a.value;
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    const float f = (time - a.time) / span;
    return a.value + (b.value - a.value) * f;
}

}  // namespace engine
