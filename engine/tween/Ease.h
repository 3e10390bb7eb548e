#pragma once
// Easing curves: how a tween's progress (0..1 of its time) maps to progress of its value.

#include <cstdint>

namespace engine {

/// Shape of a tween's progress over time. Back eases overshoot (1.70158); the bounce is the classic
/// three-bounce curve.
enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    OutBounce,
};

/// Eased progress for time progress `t`; `t` is clamped to 0..1 and the ends are exact (0 gives 0, 1 gives
/// 1).
float EaseValue(Ease ease, float t);

/// Name of an ease as scenes write it ("OutBack").
const char* ToString(Ease ease);

/// Registers Ease and the other tween enums with the type registry so component fields of those types read
/// and write by name. Safe to call more than once.
void RegisterTweenEnums();

}  // namespace engine
