#pragma once
// Small shared types of the animator: the parsed pieces of a controller (parameters, states, keyframe tracks,
// events, transitions), and the registration of the animator's component types.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// What a controller parameter holds. A trigger is a bool that a transition using it clears.
enum class AnimParameterKind { Float, Bool, Trigger };

/// A named parameter and its value when an animator starts.
struct AnimParameter {
    std::string name;
    AnimParameterKind kind = AnimParameterKind::Float;
    float defaultFloat = 0;
    bool defaultBool = false;
};

/// The transform or object property a keyframe track drives.
enum class AnimProperty { LocalPosition, LocalEulerAngles, LocalScale, Active };

/// One key of a track: a time in seconds within the clip and a value (for Active, x != 0 means active).
struct AnimKey {
    float time = 0;
    Vec3 value{0, 0, 0};
};

/// Keys for one property of the animator's object ("" path) or of a descendant ("Body/Arm").
struct AnimTrack {
    std::string path;
    AnimProperty property = AnimProperty::LocalPosition;
    std::vector<AnimKey> keys;  // sorted by time, at least one

    /// Value at `time` seconds: linear between keys, held before the first and after the last key. Active is
    /// not interpolated: it takes the value of the last key at or before `time`.
    Vec3 Sample(float time) const;
};

/// A call at a set time of a clip: `function` is sent to the components of the animator's object.
struct AnimEvent {
    float time = 0;  // seconds within the clip, 0..length
    std::string function;
    std::string argument;
};

/// One clip-backed state of the machine.
struct AnimState {
    std::string name;
    float length = 1;  // clip length in seconds, > 0
    bool loop = false;
    float speed = 1;                // multiplies the animator's speed
    int speedParameter = -1;        // a float parameter that multiplies it too; -1 for none
    std::vector<AnimTrack> tracks;  // keyframe tracks
    std::vector<AnimEvent> events;  // sorted by time
};

/// How a condition tests its parameter.
enum class AnimConditionMode { Greater, Less, True, False, Trigger };

/// One test on a parameter; a transition needs all of its conditions.
struct AnimCondition {
    int parameter = -1;  // index into the controller's parameters
    AnimConditionMode mode = AnimConditionMode::True;
    float threshold = 0;  // for Greater and Less
};

/// A switch from one state (or from any state) to another, taken at once with no blending.
struct AnimTransition {
    static constexpr int AnyState = -1;

    int from = AnyState;  // state index, or AnyState
    int to = 0;
    std::vector<AnimCondition> conditions;
    /// When set, the transition waits until the state's normalized time reaches this fraction of the clip;
    /// on a looping clip a fraction below 1 is met again in every loop.
    std::optional<float> exitTime;
};

}  // namespace engine
