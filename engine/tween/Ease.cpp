/*
 * Maps linear progress to eased progress and gives the tween enums their names. EaseValue() pins
 * both ends to exactly 0 and 1 and picks a formula in between. One name table serves both
 * ToString() and RegisterTweenEnums(), so printed and registered names agree.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

namespace {

constexpr float HalfPi = std::numbers::pi_v<float> / 2;
constexpr float Pi = std::numbers::pi_v<float>;
constexpr float BackC1 = 1.70158f;
// One more than BackC1, so that the cubic minus the square comes to exactly 1 at t = 1.
constexpr float BackC3 = BackC1 + 1;

// Four pieces of the same parabola, each shifted to its own low point and raised so that
// neighbours meet at 1. At t = 1 / 2.75 the first gives 7.5625 / 7.5625 = 1; the second dips to
// 0.75 at t = 1.5 / 2.75.
float OutBounce(float t) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// Indexed by the numeric value of Ease, so the order here must follow the enum's.
constexpr const char* EaseNames[] = {"Linear",  "InSine",    "OutSine",  "InOutSine", "InQuad",
                                     "OutQuad", "InOutQuad", "InCubic",  "OutCubic",  "InOutCubic",
                                     "InBack",  "OutBack",   "OutBounce"};

}  // namespace

float EaseValue(Ease ease, float t) {
    // NaN fails both comparisons; treat it as the start rather than letting it reach a transform.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * HalfPi);
        case Ease::OutSine:
            return std::sin(t * HalfPi);
        case Ease::InOutSine:
            return -(std::cos(Pi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // The second half mirrors the first and both give 0.5 in the middle; t = 0.75 gives 1
            // - 0.5 * 0.5 / 2 = 0.875.
            return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            const float u = 2 - 2 * t;
            return 1 - u * u * u / 2;
        }
        // Leaves the 0..1 range on purpose: t = 0.5 gives about -0.088 here and about 1.088 for
        // OutBack, so callers must accept values outside it.
        case Ease::InBack:
            return BackC3 * t * t * t - BackC1 * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + BackC3 * u * u * u + BackC1 * u * u;
        }
        case Ease::OutBounce:
            return OutBounce(t);
    }
    // Reached only by a value that matches no case, which then moves linearly.
    return t;
}

const char* ToString(Ease ease) {
    const auto i = static_cast<size_t>(ease);
    // The cast to an unsigned type turns a negative value into a huge index, so this one
    // comparison covers both ends.
    return i < std::size(EaseNames) ? EaseNames[i] : "Linear";
}

// Each ease is registered with its table index as its value. The numbers for LoopType and
// RotateMode are written out by hand and must change along with those enums.
void RegisterTweenEnums() {
    std::vector<std::pair<std::string, int64_t>> eases;
    for (size_t i = 0; i < std::size(EaseNames); ++i)
        eases.emplace_back(EaseNames[i], static_cast<int64_t>(i));
    TypeRegistry& registry = TypeRegistry::Get();
    registry.RegisterEnum<Ease>("Ease", std::move(eases));
    registry.RegisterEnum<LoopType>("LoopType", {{"Restart", 0}, {"Yoyo", 1}, {"Incremental", 2}});
    registry.RegisterEnum<RotateMode>("RotateMode", {{"Fast", 0}, {"FastBeyond360", 1}, {"Add", 2}});
}

}  // namespace engine
