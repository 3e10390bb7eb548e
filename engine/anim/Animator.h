#pragma once
// Plays a controller's state machine on its object: one state at a time, its clip time advancing with game
// time, its keyframe tracks posing the object and its children, its events calling operations on the object's
// components, and transitions switching states at once (no blending) when their conditions hold.
//
// Each animation update (the AnimatorSystem, in the frame's Animate phase) runs, for an enabled animator of
// an active object:
//   1. the entry of a state entered since the last update (by Play, or the default state after binding):
//      tracks posed at the entry time, onStateEntered raised, then the events at exactly the entry time (an
//      event at 0 fires when a state is entered or played from its start);
//   2. the clip advances by game delta x speed x the state's speed x the value of its speed parameter, when
//      it names one (negative or NaN counts as 0); every event whose time is crossed fires once per pass, in
//      time order, a looping clip firing again in each loop;
//   3. the tracks pose the objects at the new clip time;
//   4. the first transition whose conditions (and exit time) hold is taken, "Any" transitions first, then
//      those from the current state, each in data order; triggers it tests are cleared; the new state's
//      entry (step 1) runs at once. At most one transition per update; an "Any" transition never re-enters
//      the current state.
// An event is sent as HandleMessage(function, argument) to the object's components in order until one returns
// true; when none does, a warning is logged once per (controller, state, function). A callback that destroys
// the object, disables the animator or changes its state ends the update there.
// Binding (in Awake, SetController, or when the "controller" field is edited) resets the parameters to their
// defaults and enters the default state; so does enabling the animator again after it was disabled.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimFwd.h"
#include "engine/anim/AnimTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"

namespace engine {

class Animator : public Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<Animator>& type);
    /* LIFECYCLE */
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /* PLAYBACK */
    /// Switches to `state` now, at `normalizedTime` (a fraction of its clip; 0 plays it from its start, again
    /// if it is the current state). Its entry runs at the next animation update. Unknown state: error,
    /// ignored.
    void Play(std::string_view state, float normalizedTime = 0);
    /// Name of the current state; "" without a controller.
    const std::string& CurrentState() const;
    /// Time in the current state over its clip length: the integer part counts the loops played. A clip that
    /// does not loop holds its last pose once this passes 1.
    float NormalizedTime() const;
    bool IsInState(std::string_view state) const;
    /// Sets the playback speed (the "speed" field): 1 is normal, 0 freezes the clip.
    void SetSpeed(float s) { speed = s; }
    /// Binds the controller at a resource path ("Animations/Sample"); "" unbinds.
    void SetController(std::string path);
    /// The bound controller, shared with every animator using it; nullptr when none or unknown.
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

    /* PARAMETERS (unknown names and wrong kinds log an error once per name and are ignored) */
    void SetFloat(std::string_view name, float value);
    /// 0 for an unknown name.
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    /// A bool parameter's value, or whether a trigger is set; false for an unknown name.
    bool GetBool(std::string_view name) const;
    /// Sets a trigger; it stays set until a transition testing it is taken, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    /// Runs one animation update of `dt` game seconds (see the top of this file). Called by AnimatorSystem.
    void Advance(float dt);

    /// Raised with the state's name at the entry of every state (see step 1 above).
    Event<const std::string&> onStateEntered;

    /* FIELDS */
    /// Resource path of the controller ("Animations/Sample").
    std::string controller;
    /// Playback speed multiplier.
    float speed = 1;

  private:
    void Bind();
    void ResetToDefaults();
    void Enter(int state, double time);
    bool RunEntry(const std::shared_ptr<const AnimatorController>& ctrl, ObjectId self);
    bool FireCrossedEvents(const std::shared_ptr<const AnimatorController>& ctrl, double t0, double t1,
                           ObjectId self);
    bool FireEvent(const AnimatorController& ctrl, const AnimEvent& event, double at, ObjectId self);
    bool ApplyTracks(const AnimState& state, ObjectId self);
    void TakeTransition(const std::shared_ptr<const AnimatorController>& ctrl, double t0, double t1,
                        ObjectId self);
    bool ConditionsHold(const AnimTransition& t) const;
    int ParameterIndex(std::string_view name, bool wantFloat, bool wantBool, bool wantTrigger) const;
    double ClipTime() const;
    // Static: it runs after callbacks that may have destroyed the animator, so it must not need `this`.
    static bool StillCurrent(ObjectId self, uint64_t serial);
    void ReportOnce(const std::string& key, const std::string& message, bool error) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::string boundPath_;
    bool bound_ = false;
    std::vector<float> values_;  // per parameter: the float, or 0/1 for bools and triggers
    int state_ = -1;
    double time_ = 0;      // seconds in the current state, loops included
    uint64_t serial_ = 0;  // bumped on every state entry and binding: callbacks that change state are seen
    bool entryPending_ = false;
    std::vector<Ref<GameObject>> trackTargets_;  // per track of the current state
    AnimatorSystem* system_ = nullptr;           // owned by the runtime, which outlives its components
    bool enabledBefore_ = false;
    mutable std::unordered_set<std::string> reported_;
};

}  // namespace engine
