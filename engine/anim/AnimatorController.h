#pragma once
// A parsed animator state machine: parameters, states with their clips, events and tracks, transitions and
// the default state. Read-only once built and shared by every animator that uses it; cached by content root
// and resource path.
//
// Data: <path>.controller.json under the content root (see Resources), e.g. "Animations/Sample" reads
// content/Animations/Sample.controller.json:
//   {
//     "parameters": [ {"name": "Speed", "kind": "float", "default": 0},
//                     {"name": "Working", "kind": "bool"}, {"name": "Hit", "kind": "trigger"} ],
//     "defaultState": "Idle",
//     "states": [
//       { "name": "Work", "length": 1.2, "loop": true, "speed": 1, "speedParameter": "Speed",
//         "events": [ {"time": 0.8, "function": "OnWorkHit", "argument": "big"} ],
//         "tracks": [ {"path": "Arm", "property": "localEulerAngles",
//                      "keys": [ {"time": 0, "value": [0, 0, 0]}, {"time": 0.8, "value": [60, 0, 0]} ]} ] }
//     ],
//     "transitions": [
//       { "from": "Idle", "to": "Work", "conditions": [ {"parameter": "Working", "mode": "true"} ] },
//       { "from": "Any", "to": "Hit", "conditions": [ {"parameter": "Hit", "mode": "trigger"} ] },
//       { "from": "Hit", "to": "Idle", "exitTime": 1 }
//     ]
//   }
// A state's "speedParameter" names a float parameter whose value multiplies its speed (negative counts as 0).
// Condition modes: "greater" / "less" (with "threshold", float parameters), "true" / "false" (bool
// parameters), "trigger". Track properties: "localPosition", "localEulerAngles", "localScale" (values [x, y,
// z]) and "active" (values true / false). Malformed text or a controller without states is refused (error); a
// bad entry inside it is skipped with a warning.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimTypes.h"

namespace engine {

class AnimatorController {
  public:
    /// Parses controller JSON; `name` only labels log lines. Nullptr (error logged) when refused.
    static std::shared_ptr<const AnimatorController> Parse(std::string_view text, std::string name);
    /// The controller at a resource path ("Animations/Sample"), read and parsed once, then shared from the
    /// cache. Nullptr (error logged once per path) when the path is refused, the file is missing or
    /// malformed.
    static std::shared_ptr<const AnimatorController> Load(std::string_view path);
    /// Puts a controller in the cache under `path` (built in code or in tests); nullptr forgets the path.
    static void Store(std::string_view path, std::shared_ptr<const AnimatorController> controller);
    /// Forgets every cached controller, and every failed path; animators keep the ones they hold.
    static void ClearCache();
    /// A resource path as the cache keeps it (under the content root): without a ".controller.json" or
    /// ".controller" suffix.
    static std::string NormalizePath(std::string_view path);

    /// The resource path it was loaded under (as NormalizePath gives it), or the name given to Parse.
    const std::string& Name() const { return name_; }
    /// Parameters in data order; an animator's values are indexed the same way.
    const std::vector<AnimParameter>& Parameters() const { return parameters_; }
    /// States in data order, at least one.
    const std::vector<AnimState>& States() const { return states_; }
    /// Transitions in data order (the order they are tried in).
    const std::vector<AnimTransition>& Transitions() const { return transitions_; }
    /// Index of the state the machine starts in.
    int DefaultState() const { return defaultState_; }
    /// Index of a parameter or state by name, -1 when there is none.
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;

  private:
    AnimatorController() = default;

    std::string name_;
    std::vector<AnimParameter> parameters_;
    std::vector<AnimState> states_;
    std::vector<AnimTransition> transitions_;
    int defaultState_ = 0;
};

}  // namespace engine
