/*
 * Plays a state machine of keyframed clips: an update moves the clip time, fires the events it
 * crossed, writes the tracks to their objects and then takes at most one transition. Binding loads
 * the controller that the public path names and resets parameters and state; Play, the setters and
 * Advance first rebind if that path has changed. Event handlers, listeners and activation
 * callbacks may destroy, disable or restart the animator in mid-update. Steps that run them
 * therefore return false once the animator is no longer in the same play of the same state, and
 * the caller must then stop without touching its members.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine {

namespace {

// Slack on clip times, so an event that falls on the end of a frame up to rounding fires in that frame.
constexpr double TimeEpsilon = 1e-5;
// A guard against a tiny looping clip at a huge speed: passes beyond this in one update are dropped.
constexpr int MaxLoopsPerUpdate = 64;

// Gives CurrentState something that outlives the call to refer to when there is no state.
const std::string& EmptyString() {
    static const std::string empty;
    return empty;
}

}  // namespace

/* LIFECYCLE */

void Animator::Awake() {
    // An earlier Play or setter call may already have bound the controller; binding again would
    // throw away the state or values it set.
    if (!bound_ || boundPath_ != controller) Bind();
}

void Animator::OnEnable() {
    // The first enabling keeps what was set up before it; each later one starts over with the
    // default state and default parameter values.
    if (enabledBefore_) ResetToDefaults();
    enabledBefore_ = true;
    system_ = AnimatorSystem::ForCurrentRuntime();
    if (system_) system_->Add(*this);
}

void Animator::OnDisable() {
    // Uses the system stored by OnEnable, so the animator leaves the one it joined even if another
    // is current by now.
    if (system_) system_->Remove(*this);
    system_ = nullptr;
}

/* BINDING */

void Animator::SetController(std::string path) {
    controller = std::move(path);
    // Binds even when the path is unchanged, so this call restarts the controller.
    Bind();
}

void Animator::Bind() {
    bound_ = true;
    // Recorded before the load, so a path that yields no controller still counts as bound and is
    // not loaded again on each update.
    boundPath_ = controller;
    reported_.clear();
    controller_ = controller.empty() ? nullptr : AnimatorController::Load(controller);
    ResetToDefaults();
}

// Rebuilds values_ with one float per parameter, in the controller's order, so a parameter's index
// is also its index here. Bools and triggers are stored as 1 or 0.
void Animator::ResetToDefaults() {
    values_.clear();
    trackTargets_.clear();
    if (!controller_) {
        state_ = -1;
        time_ = 0;
        // Losing the controller also counts as a change, so an update that is waiting on a
        // callback notices it and stops.
        ++serial_;
        entryPending_ = false;
        return;
    }
    for (const AnimParameter& p : controller_->Parameters()) {
        values_.push_back(p.kind == AnimParameterKind::Float ? p.defaultFloat
                                                             : (p.defaultBool ? 1.0f : 0.0f));
    }
    Enter(controller_->DefaultState(), 0);
}

/* PLAYBACK */

void Animator::Play(std::string_view state, float normalizedTime) {
    if (!bound_ || boundPath_ != controller) Bind();
    if (!controller_) {
        ReportOnce(
            "play:" + std::string(state),
            "Animator on '" + Name() + "': cannot play '" + std::string(state) + "' without a controller",
            true);
        return;
    }
    const int index = controller_->FindState(state);
    if (index < 0) {
        Log::Error("Animator on '" + Name() + "': no state '" + std::string(state) + "' in controller '" +
                   controller_->Name() + "'");
        return;
    }
    // Negative and non-finite positions become 0, but values above 1 are kept: 2.5 on a looping
    // 2-second clip gives 5 seconds, the middle of the third pass.
    const double n = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0;
    // Only the position changes here; the pose, the entered notification and the events at this
    // position follow in the next Advance.
    Enter(index, n * controller_->States()[static_cast<size_t>(index)].length);
}

const std::string& Animator::CurrentState() const {
    if (!controller_ || state_ < 0) return EmptyString();
    return controller_->States()[static_cast<size_t>(state_)].name;
}

float Animator::NormalizedTime() const {
    if (!controller_ || state_ < 0) return 0;
    // The time is not wrapped or clamped, so the whole part counts finished loops, and a clip that
    // doesn't loop goes on past 1 after its end.
    return static_cast<float>(time_ / controller_->States()[static_cast<size_t>(state_)].length);
}

bool Animator::IsInState(std::string_view state) const {
    return controller_ && state_ >= 0 && CurrentState() == state;
}

void Animator::Enter(int state, double time) {
    state_ = state;
    time_ = time;
    // Raised even when the same state is entered again, so a restart from inside a callback is
    // told apart from no change.
    ++serial_;
    entryPending_ = true;
    // The cached targets belong to the old state's tracks. ApplyTracks compares only the counts,
    // so targets left over from a state with equally many tracks would be reused wrongly.
    trackTargets_.clear();
}

double Animator::ClipTime() const {
    const AnimState& st = controller_->States()[static_cast<size_t>(state_)];
    // At 5 seconds a 2-second clip is at 1 when it loops and holds at 2 when it does not.
    if (!st.loop) return std::min(time_, double(st.length));
    return std::fmod(time_, double(st.length));
}

// Static and keyed by id because the animator may no longer exist when this is asked. It also
// answers no when the animator is disabled, has entered a state since serial was read, or has a
// new path waiting to be bound.
bool Animator::StillCurrent(ObjectId self, uint64_t serial) {
    auto* a = dynamic_cast<Animator*>(Object::Find(self));
    return a != nullptr && !a->IsDestroying() && a->IsActiveAndEnabled() && a->serial_ == serial &&
           a->boundPath_ == a->controller;
}

/* UPDATE */

void Animator::Advance(float dt) {
    // Copied first, since the checks after a callback need the id when the object itself may be
    // gone.
    const ObjectId self = Id();
    if (!bound_ || boundPath_ != controller) Bind();
    // Held for the whole update: callbacks may rebind or destroy this animator while its data is in use.
    const std::shared_ptr<const AnimatorController> ctrl = controller_;
    if (!ctrl || state_ < 0) return;
    if (entryPending_ && !RunEntry(ctrl, self)) return;

    const AnimState& st = ctrl->States()[static_cast<size_t>(state_)];
    double step = double(dt) * double(speed) * double(st.speed);
    if (st.speedParameter >= 0 && static_cast<size_t>(st.speedParameter) < values_.size())
        step *= double(values_[static_cast<size_t>(st.speedParameter)]);
    // Clips never run backwards: a negative, NaN or infinite step counts as 0. The rest of the
    // update still runs, so a state with zero speed can be left when a parameter changes.
    if (!(step > 0) || !std::isfinite(step)) step = 0;
    const double t0 = time_;
    const double t1 = t0 + step;
    const uint64_t serial = serial_;
    if (step > 0 && !FireCrossedEvents(ctrl, t0, t1, self)) return;
    // Event handlers saw the time of their own event; this moves on to the end of the step.
    time_ = t1;
    if (!ApplyTracks(st, self) || !StillCurrent(self, serial)) return;
    TakeTransition(ctrl, t0, t1, self);
}

bool Animator::RunEntry(const std::shared_ptr<const AnimatorController>& ctrl, ObjectId self) {
    // Cleared before the listeners run, so if one of them calls Play, the mark for that new entry
    // survives.
    entryPending_ = false;
    const uint64_t serial = serial_;
    const AnimState& st = ctrl->States()[static_cast<size_t>(state_)];
    if (!ApplyTracks(st, self)) return false;
    const std::string name = st.name;  // listeners may change state; they get a stable copy
    onStateEntered.Raise(name);
    if (!StillCurrent(self, serial)) return false;
    const double clip = ClipTime();
    const double base = time_ - clip;
    for (const AnimEvent& ev : st.events) {
        // FireCrossedEvents leaves out events at the exact start of a step, so those at the entry
        // position, such as time 0, are fired here.
        if (std::fabs(double(ev.time) - clip) > TimeEpsilon) continue;
        if (!FireEvent(*ctrl, ev, base + ev.time, self)) return false;
    }
    return true;
}

// Fires the step's events in time order. For a looping 1-second clip with an event at 0.25, a step
// from 0.9 to 2.3 fires it at 1.25 and at 2.25. False means a handler ended this play of the
// state.
bool Animator::FireCrossedEvents(const std::shared_ptr<const AnimatorController>& ctrl, double t0, double t1,
                                 ObjectId self) {
    const AnimState& st = ctrl->States()[static_cast<size_t>(state_)];
    if (st.events.empty()) return true;
    // Crossed means t0 < time <= t1, shifted by the slack so that every event still fires exactly once.
    const double lo = t0 + TimeEpsilon;
    const double hi = t1 + TimeEpsilon;
    if (!st.loop) {
        for (const AnimEvent& ev : st.events) {
            if (ev.time > lo && ev.time <= hi && !FireEvent(*ctrl, ev, ev.time, self)) return false;
        }
        return true;
    }
    const double length = st.length;
    // Start one loop early: an event near the clip's end of the previous loop may still be ahead of t0.
    double k = std::max(0.0, std::floor(lo / length) - 1);
    for (int passes = 0; k * length <= hi; ++passes, k += 1) {
        if (passes == MaxLoopsPerUpdate) {
            ReportOnce("loops:" + st.name,
                       "Animator on '" + Name() + "': state '" + st.name +
                           "' loops too often in one update; the extra loops' events are dropped",
                       false);
            break;
        }
        for (const AnimEvent& ev : st.events) {
            const double at = k * length + ev.time;
            if (at > lo && at <= hi && !FireEvent(*ctrl, ev, at, self)) return false;
        }
    }
    return true;
}

// Offers the event to the object's components in order until one handles it. The result says
// whether the caller may go on, not whether the event was handled.
bool Animator::FireEvent(const AnimatorController& ctrl, const AnimEvent& event, double at, ObjectId self) {
    const uint64_t serial = serial_;
    // Read before the handlers run: `this` may be gone afterwards, `ctrl` is kept alive by the caller.
    const std::string& stateName = ctrl.States()[static_cast<size_t>(state_)].name;
    AnimatorSystem* system = system_;
    time_ = at;  // handlers that read NormalizedTime see the event's own time
    // Ids, not pointers: a handler may add or destroy components of this object.
    std::vector<ObjectId> targets;
    for (const auto& c : gameObject().Components())
        targets.push_back(c->Id());
    for (ObjectId id : targets) {
        auto* c = dynamic_cast<Component*>(Object::Find(id));
        if (c == nullptr || c->IsDestroying()) continue;
        const bool handled = c->HandleMessage(event.function, event.argument);
        // Must come before any use of members, and uses only local copies because the handler may
        // have destroyed this animator.
        if (!StillCurrent(self, serial)) return false;
        if (handled) return true;
    }
    // The key leaves out the object's name, so animators that share a controller also share the
    // report.
    if (system == nullptr || system->FirstReport(ctrl.Name() + "/" + stateName + "/" + event.function)) {
        Log::Warning("Animator on '" + Name() + "': no component handles '" + event.function + "' (state '" +
                     stateName + "' of controller '" + ctrl.Name() + "')");
    }
    return true;
}

bool Animator::ApplyTracks(const AnimState& st, ObjectId self) {
    if (st.tracks.empty()) return true;
    const uint64_t serial = serial_;
    // Paths are resolved once per entered state, on the first use of its tracks, and not on each
    // frame.
    if (trackTargets_.size() != st.tracks.size()) {
        trackTargets_.clear();
        for (const AnimTrack& track : st.tracks) {
            GameObject* target = track.path.empty() ? &gameObject() : gameObject().FindChild(track.path);
            // A missing child still takes a slot, so that trackTargets_[i] stays the target of
            // tracks[i]; the loop below skips it.
            if (target == nullptr) {
                ReportOnce("track:" + st.name + "/" + track.path,
                           "Animator on '" + Name() + "': state '" + st.name + "' animates '" + track.path +
                               "', which is not a child",
                           false);
            }
            trackTargets_.emplace_back(target);
        }
    }
    const float clip = static_cast<float>(ClipTime());
    for (size_t i = 0; i < st.tracks.size(); ++i) {
        GameObject* go = trackTargets_[i].Get();
        if (go == nullptr || go->IsDestroying()) continue;
        const AnimTrack& track = st.tracks[i];
        const Vec3 v = track.Sample(clip);
        switch (track.property) {
            case AnimProperty::LocalPosition:
                go->transform().SetLocalPosition(v);
                break;
            case AnimProperty::LocalEulerAngles:
                go->transform().SetLocalEulerAngles(v);
                break;
            case AnimProperty::LocalScale:
                go->transform().SetLocalScale(v);
                break;
            case AnimProperty::Active:
                // Switching only on a difference spares the other components a SetActive call on
                // each frame.
                if (go->ActiveSelf() != (v.x != 0)) {
                    // Activation runs OnEnable/OnDisable of other components, which may do anything.
                    go->SetActive(v.x != 0);
                    // Entering another state clears trackTargets_, so going on with this loop
                    // would index an emptied vector.
                    if (!StillCurrent(self, serial)) return false;
                }
                break;
        }
    }
    return true;
}

// Takes the first transition that fits, trying those from any state before those of the current
// state, each group in the controller's order.
void Animator::TakeTransition(const std::shared_ptr<const AnimatorController>& ctrl, double t0, double t1,
                              ObjectId self) {
    const AnimState& st = ctrl->States()[static_cast<size_t>(state_)];
    const double n0 = t0 / st.length;
    const double n1 = t1 / st.length;
    const double eps = TimeEpsilon / st.length;
    auto exitReached = [&](float exit) {
        // Here the exit time stays reached once passed, so the transition can wait for its
        // conditions. Below, they must hold in the very update that crosses the fraction, or it
        // waits for the next loop.
        if (!st.loop || exit >= 1) return n1 + eps >= exit;
        // A looping clip meets a fraction below 1 once per loop, when the step crosses it.
        const double k = std::floor(n0 + eps - exit) + 1;
        const double at = std::max(0.0, k) + exit;
        return at > n0 + eps && at <= n1 + eps;
    };
    for (const bool fromAny : {true, false}) {
        for (const AnimTransition& t : ctrl->Transitions()) {
            if (fromAny != (t.from == AnimTransition::AnyState)) continue;
            if (!fromAny && t.from != state_) continue;
            // Without this, an any-state transition whose conditions keep holding would restart
            // its own target on each update.
            if (fromAny && t.to == state_) continue;
            if (t.exitTime && !exitReached(*t.exitTime)) continue;
            if (!ConditionsHold(t)) continue;
            for (const AnimCondition& c : t.conditions) {
                // Only the triggers of the transition taken are used up; others stay set. Clearing
                // comes before the entry, so a trigger that a listener sets again is kept.
                if (c.mode == AnimConditionMode::Trigger) values_[static_cast<size_t>(c.parameter)] = 0;
            }
            Enter(t.to, 0);
            // The new state shows its first pose in this same update. It starts at 0, so time left
            // over from the step is not carried into it.
            RunEntry(ctrl, self);
            return;
        }
    }
}

bool Animator::ConditionsHold(const AnimTransition& t) const {
    // A transition without conditions passes, so an exit time alone can drive it. The negated
    // comparisons make a NaN value fail both Greater and Less.
    for (const AnimCondition& c : t.conditions) {
        const float v = values_[static_cast<size_t>(c.parameter)];
        switch (c.mode) {
            case AnimConditionMode::Greater:
                if (!(v > c.threshold)) return false;
                break;
            case AnimConditionMode::Less:
                if (!(v < c.threshold)) return false;
                break;
            case AnimConditionMode::True:
            case AnimConditionMode::Trigger:
                if (v == 0) return false;
                break;
            case AnimConditionMode::False:
                if (v != 0) return false;
                break;
        }
    }
    return true;
}

/* PARAMETERS */

int Animator::ParameterIndex(std::string_view name, bool wantFloat, bool wantBool, bool wantTrigger) const {
    // Yields an index only for a parameter of a wanted kind. On -1 the setters do nothing and the
    // getters return 0 or false.
    const std::string key(name);
    if (!controller_) {
        ReportOnce("param:" + key, "Animator on '" + Name() + "': no controller for parameter '" + key + "'",
                   true);
        return -1;
    }
    const int index = controller_->FindParameter(name);
    if (index < 0) {
        ReportOnce("param:" + key,
                   "Animator on '" + Name() + "': no parameter '" + key + "' in controller '" +
                       controller_->Name() + "'",
                   true);
        return -1;
    }
    const AnimParameterKind kind = controller_->Parameters()[static_cast<size_t>(index)].kind;
    const bool fits = (kind == AnimParameterKind::Float && wantFloat) ||
                      (kind == AnimParameterKind::Bool && wantBool) ||
                      (kind == AnimParameterKind::Trigger && wantTrigger);
    if (!fits) {
        // The wanted kinds are part of the key, so misusing one name through both SetFloat and
        // SetBool is reported once for each.
        ReportOnce("kind:" + key + (wantFloat ? "f" : "") + (wantBool ? "b" : "") + (wantTrigger ? "t" : ""),
                   "Animator on '" + Name() + "': parameter '" + key + "' of controller '" +
                       controller_->Name() + "' is of another kind",
                   true);
        return -1;
    }
    // Values are sized at binding; guard anyway against a controller swapped without one.
    return static_cast<size_t>(index) < values_.size() ? index : -1;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (!bound_ || boundPath_ != controller) Bind();
    const int i = ParameterIndex(name, true, false, false);
    if (i >= 0) values_[static_cast<size_t>(i)] = value;
}

float Animator::GetFloat(std::string_view name) const {
    // Being const, the getters do not rebind: after a direct change of the path they read the old
    // controller until an update, Play or a setter binds the new one.
    const int i = ParameterIndex(name, true, false, false);
    return i >= 0 ? values_[static_cast<size_t>(i)] : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (!bound_ || boundPath_ != controller) Bind();
    const int i = ParameterIndex(name, false, true, false);
    if (i >= 0) values_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    // Triggers can be read here too, which shows whether one is still waiting, although SetBool
    // refuses them.
    const int i = ParameterIndex(name, false, true, true);
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

void Animator::SetTrigger(std::string_view name) {
    if (!bound_ || boundPath_ != controller) Bind();
    const int i = ParameterIndex(name, false, false, true);
    // Stays set until a transition uses it, ResetTrigger clears it or the defaults are restored.
    // Setting it twice before that counts once.
    if (i >= 0) values_[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (!bound_ || boundPath_ != controller) Bind();
    const int i = ParameterIndex(name, false, false, true);
    if (i >= 0) values_[static_cast<size_t>(i)] = 0;
}

void Animator::ReportOnce(const std::string& key, const std::string& message, bool error) const {
    // The set is emptied by Bind, so a problem that persists is reported again after rebinding.
    if (!reported_.insert(key).second) return;
    if (error) {
        Log::Error(message);
    } else {
        Log::Warning(message);
    }
}

void Animator::Reflect(TypeBuilder<Animator>& type) {
    // Only the settings are exposed; state, time and parameter values are rebuilt by binding.
    type.Field("controller", &Animator::controller).Field("speed", &Animator::speed);
}

}  // namespace engine
