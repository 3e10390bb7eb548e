/*
 * Advances tweens frame by frame and writes their values to objects or through the game's setters.
 * Start puts a request into a slot, and Animate hands each running top-level slot to GoTo, which
 * reads the start value once the delay is over, turns time into a loop and a position, and then
 * writes a value or drives a sequence's children, which pass through GoTo in turn. A handle is an
 * index plus a generation: Kill makes it stale at once, while the slot waits for Reclaim at the
 * end of the frame. Callbacks may start or kill tweens in mid-run, so the code rechecks state
 * after them.
 */
#include "engine/tween/TweenManager.h"

// [SECTION] registry and time
// [SECTION] creation
// [SECTION] frame
// [SECTION] evaluation
// [SECTION] values
// [SECTION] sequences
// [SECTION] control

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Sequence.h"

namespace engine {

namespace {

// Frame times are sums of doubles and durations are floats: an end that falls within this of a frame counts
// as reached in that frame, so a 0.1 s tween at 60 frames a second ends in frame 6, not 7.
constexpr double TimeEpsilon = 1e-5;
// Where a timeline stands before it has played. An entry of no length at time 0 is hit on the way
// from here to 0, but would be missed starting from 0, because its end less TimeEpsilon does not
// lie past 0.
constexpr double BeforeEverything = -std::numeric_limits<double>::infinity();
// A frame that crosses more loop ends than this (a tiny duration) calls OnStepComplete only this often.
constexpr int32_t MaxStepCallbacksPerFrame = 64;
// Bounds the offset list of a long shake: a vibrato of 50 over 30 s asks for 1500 segments and
// gets 1000.
constexpr int MaxShakeSegments = 1000;

// Lets a handle find its manager by number instead of by pointer, so a handle that outlives its
// manager finds nothing rather than freed memory.
struct ManagerRegistry {
    std::vector<TweenManager*> live;
    // Starts at 1 because FromSerial treats 0 as no manager.
    uint32_t nextSerial = 1;
};

// Built on first use, so it is ready even for a manager made during static initialisation.
ManagerRegistry& Managers() {
    static ManagerRegistry r;
    return r;
}

// Rotations share the from and to fields with the other kinds, so they are stored as plain x, y,
// z, w.
Vec4 FromQuat(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// The constructor takes w first, unlike the stored order.
Quat ToQuat(const Vec4& v) {
    return Quat(v.w, v.x, v.y, v.z);
}

// Exact at both ends, so a finished tween holds its end value bit for bit.
template <typename T>
T Mix(const T& a, const T& b, float e) {
    if (e == 1) return b;
    if (e == 0) return a;
    // e is not clamped, so an ease that overshoots carries the value past the end: 0 to 10 at e =
    // 1.1 gives 11.
    return a + (b - a) * e;
}

int MixInt(int a, int b, float e, int32_t step) {
    if (e == 1 && step == 0) return b;
    const double v = a + (static_cast<double>(b) - a) * (static_cast<double>(e) + step);
    const double lo = std::numeric_limits<int>::min();
    const double hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::llround(std::clamp(v, lo, hi)));
}

// Tells the kinds that write to the transform of `subject` from those that go through a getter and
// setter. A new transform kind has to be listed here, or Start will ask it for a setter and leave
// its subject empty.
bool IsTransformKind(TweenManager::Kind k) {
    using K = TweenManager::Kind;
    switch (k) {
        case K::Move:
        case K::LocalMove:
        case K::Jump:
        case K::LocalJump:
        case K::Rotate:
        case K::LocalRotate:
        case K::LookAt:
        case K::Scale:
        case K::ShakePosition:
        case K::ShakeRotation:
        case K::ShakeScale:
        case K::Path:
            return true;
        default:
            return false;
    }
}

// An object already marked for destruction counts as gone, even if it can still be found.
bool IsLive(const Object* o) {
    return o != nullptr && !o->IsDestroying();
}

// Turns `dir` by a random angle of at most `degrees` about a random axis square to it.
Vec3 Swerve(const Vec3& dir, float degrees) {
    // With no randomness the direction is kept, which makes a shake swing back and forth along one
    // line.
    if (degrees <= 0) return dir;
    Vec3 axis = glm::cross(dir, Random::OnUnitSphere());
    // When the random vector is nearly parallel to `dir` the cross product is close to zero and
    // cannot be normalized. The fallback crosses with an axis that `dir` is not close to.
    if (glm::dot(axis, axis) < 1e-8f)
        axis = glm::cross(dir, std::abs(dir.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0));
    const float angle = Random::Range(-degrees, degrees) * math::Deg2Rad;
    return glm::angleAxis(angle, glm::normalize(axis)) * dir;
}

}  // namespace

/* [SECTION] registry and time */

TweenManager::TweenManager(Runtime* runtime) {
    // With a runtime, time comes from its clock. Without one, clock_ is not set here and Now falls
    // back on the sums that Animate keeps.
    if (runtime == nullptr) runtime = Runtime::Current();
    if (runtime != nullptr) {
        clock_ = &runtime->clock();
    } else {
        Log::Warning(
            "TweenManager: made outside a runtime; it keeps its own time from the frames it is given");
    }
    ManagerRegistry& r = Managers();
    serial_ = r.nextSerial++;
    // After the counter wraps around, 0 is skipped so that it keeps meaning no manager.
    if (r.nextSerial == 0) r.nextSerial = 1;
    r.live.push_back(this);
    RegisterTweenEnums();
}

// Leaving the registry makes FromSerial return null for handles that remain. The tweens are not
// killed one by one here, so this body calls no OnKill.
TweenManager::~TweenManager() {
    auto& live = Managers().live;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// Adds the manager to the running runtime on first use. Callers have to be ready for null, which
// is what they get when no runtime runs.
TweenManager* TweenManager::Current() {
    Runtime* runtime = Runtime::Current();
    if (runtime == nullptr) {
        Log::Error("tween: no runtime is running");
        return nullptr;
    }
    if (auto* m = runtime->GetSystem<TweenManager>()) return m;
    return runtime->AddSystem<TweenManager>(runtime);
}

TweenManager* TweenManager::FromSerial(uint32_t serial) {
    if (serial == 0) return nullptr;
    for (TweenManager* m : Managers().live) {
        if (m->serial_ == serial) return m;
    }
    return nullptr;
}

// Turns a handle into its slot, or null if it belongs to another manager, lies out of range, or
// names a tween that has ended. The generation check is what stops an old handle from reaching a
// newer tween in a reused slot.
TweenManager::Core* TweenManager::Resolve(const Tween& t) {
    if (t.manager_ != serial_ || t.index_ >= cores_.size()) return nullptr;
    Core& c = cores_[t.index_];
    return (c.generation == t.generation_ && c.state == State::Active) ? &c : nullptr;
}

// The cast only shares the lookup above, which changes nothing.
const TweenManager::Core* TweenManager::Resolve(const Tween& t) const {
    return const_cast<TweenManager*>(this)->Resolve(t);
}

// Tweens store a start time and take the difference each frame, so no rounding error builds up per
// tween. Start time and pause time are only meaningful on the clock that the tween's realTime
// selects.
double TweenManager::Now(bool realTime) const {
    if (clock_ == nullptr) return realTime ? ownRealTime_ : ownGameTime_;
    return realTime ? clock_->RealtimeSinceStartup() : clock_->Time();
}

/* [SECTION] creation */

uint32_t TweenManager::Allocate() {
    uint32_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        i = static_cast<uint32_t>(cores_.size());
        // Both arrays grow together, as one index serves both. GoTo and Fire hold references into
        // them while callbacks start tweens, so growing must leave existing slots where they are.
        cores_.grow();
        extras_.grow();
    }
    // The generation survives the reset. Were it to start over, handles to the slot's earlier
    // tweens could match again.
    const uint32_t generation = cores_[i].generation;
    cores_[i] = Core{};
    cores_[i].generation = generation;
    cores_[i].state = State::Active;
    return i;
}

Tween TweenManager::Start(Request request) {
    // The checks that refuse a request come before Allocate, so a refused tween takes up no slot
    // and the caller gets an empty handle.
    if (!IsLive(request.target)) {
        Log::Warning("tween: no live target; the tween is not started");
        return {};
    }
    const bool transform = IsTransformKind(request.kind);
    if (transform && !IsLive(request.subject)) {
        Log::Warning("tween: no live object to move; the tween is not started");
        return {};
    }
    if (!transform && request.kind != Kind::Sequence) {
        // Int tweens have their own setter: the others pass values as floats, which cannot hold
        // every whole number above 16,777,216.
        const bool hasSetter =
            request.kind == Kind::Int ? static_cast<bool>(request.setInt) : static_cast<bool>(request.set);
        // An Int tween may do without a getter, as it can count from request.fromInt.
        const bool needsGetter = request.kind != Kind::Int && request.kind != Kind::Sequence;
        if (!hasSetter || (needsGetter && !request.get)) {
            Log::Warning("tween: a value tween needs a getter and a setter; the tween is not started");
            return {};
        }
    }
    // NaN, infinity and negative durations become 0, which makes the tween finish in the first
    // frame after its delay.
    if (!std::isfinite(request.duration) || request.duration < 0) {
        Log::Warning("tween: bad duration " + std::to_string(request.duration) + ", using 0");
        request.duration = 0;
    }
    if (request.kind == Kind::Path && request.points.empty()) {
        Log::Warning("tween: a path needs at least one point; the tween is not started");
        return {};
    }
    const uint32_t i = Allocate();
    Core& c = cores_[i];
    Extras& ex = extras_[i];
    c.kind = request.kind;
    // A sequence defaults to Linear so that its children see time pass unchanged; another ease
    // would bend the whole timeline.
    c.ease = request.kind == Kind::Sequence ? Ease::Linear : Ease::OutQuad;
    c.duration = request.duration;
    // Ids are kept instead of pointers, so a destroyed object shows up as a failed lookup.
    c.target = request.target->Id();
    // An empty subject marks value tweens and sequences; GoTo relies on this to know when a getter
    // or setter may run.
    c.subject = transform ? request.subject->Id() : ObjectId{};
    c.to = request.end;
    c.params = request.params;
    c.toInt = request.endInt;
    c.fromInt = request.fromInt;
    c.vibrato = request.vibrato;
    c.fadeOut = request.fadeOut;
    c.rotateMode = request.rotateMode;
    // Makes the first drive of a sequence hit the entries at time 0.
    c.seqPos = BeforeEverything;
    // A counter without a getter counts from the value it was given.
    c.startFixed = request.kind == Kind::Int && !request.getInt;
    // Taken from the game clock. If realTime is switched on, this has to be taken again from the
    // other clock, because Animate subtracts it from Now(c.realTime).
    c.startTime = Now(false);
    ex.get = std::move(request.get);
    ex.set = std::move(request.set);
    ex.getInt = std::move(request.getInt);
    ex.setInt = std::move(request.setInt);
    ex.points = std::move(request.points);
    ex.pathOptions = request.path;
    // Animate follows this order, so when two top-level tweens write the same value in one frame,
    // the one added later wins.
    order_.push_back(i);
    return HandleOf(i);
}

// A sequence is an ordinary slot of its own kind. Its duration grows as tweens and callbacks are
// placed on it.
Sequence TweenManager::StartSequence(const Object* target) {
    Request request;
    request.kind = Kind::Sequence;
    request.target = target;
    const Tween t = Start(std::move(request));
    return Sequence(t.manager_, t.index_, t.generation_);
}

/* [SECTION] frame */

void TweenManager::Animate(float dt, float unscaledDt) {
    ownGameTime_ += dt;
    ownRealTime_ += unscaledDt;
    // Tweens made by callbacks during the run are appended and wait for the next frame.
    const size_t count = order_.size();
    for (size_t k = 0; k < count; ++k) {
        // Reads by index because a callback may append to order_ and move its memory. Nothing is
        // erased from it until Reclaim, so the first `count` items stay in place.
        const uint32_t i = order_[k];
        const Core& c = cores_[i];
        // Nested tweens get their time from their sequence; running them here as well would move
        // them twice.
        if (c.state != State::Active || c.parent != 0) continue;
        // Comes before the pause check, so a paused tween whose target is gone is removed too.
        // OnKill is not called in that case.
        if (!TargetsAlive(c)) {
            Kill(i, false);
            continue;
        }
        if (c.paused) continue;
        GoTo(i, Now(c.realTime) - c.startTime, false, true);
    }
    Reclaim();
}

// Ends the life of killed slots. It runs after the loop in Animate, when no GoTo of that loop
// still holds a reference to them.
void TweenManager::Reclaim() {
    if (reclaim_.empty() && !orderDirty_) return;
    // Dropping captures runs their destructors, which might kill more tweens: those wait for the next frame.
    reclaiming_.swap(reclaim_);
    for (const uint32_t i : reclaiming_) {
        Core& c = cores_[i];
        if (c.state != State::Killed) continue;
        c.state = State::Free;
        Extras& ex = extras_[i];
        // Drops the captures now; the vectors keep their memory for the next tween in this slot.
        ex.onStart = nullptr;
        ex.onUpdate = nullptr;
        ex.onStepComplete = nullptr;
        ex.onComplete = nullptr;
        ex.onKill = nullptr;
        ex.get = nullptr;
        ex.set = nullptr;
        ex.getInt = nullptr;
        ex.setInt = nullptr;
        ex.hasIntId = false;
        ex.stringId.clear();
        ex.points.clear();
        ex.path.Clear();
        ex.entries.clear();
        ex.lastInsert = 0;
        free_.push_back(i);
    }
    reclaiming_.clear();
    // Drops dead slots and tweens that have joined a sequence, keeping the order of the rest. A
    // freed slot must leave the list before Start hands it out again, or it would stand there
    // twice and run twice a frame.
    order_.erase(std::remove_if(order_.begin(), order_.end(),
                                [this](uint32_t i) {
                                    const Core& c = cores_[i];
                                    return c.state != State::Active || c.parent != 0;
                                }),
                 order_.end());
    orderDirty_ = false;
}

/* [SECTION] evaluation */

bool TweenManager::TargetsAlive(const Core& c) const {
    // An empty id counts as alive, as value tweens and sequences have no subject.
    const auto alive = [](ObjectId id) { return id.IsNone() || IsLive(Object::Find(id)); };
    return alive(c.target) && (c.subject == c.target || alive(c.subject));
}

// Also kills the tween, without OnKill, when its targets are gone. A false result means the caller
// must stop working on this slot.
bool TweenManager::Alive(uint32_t i) {
    const Core& c = cores_[i];
    if (c.state != State::Active) return false;
    if (TargetsAlive(c)) return true;
    Kill(i, false);
    return false;
}

// Invariant of the evaluation below: the tween's targets are checked on entry and again after any code of the
// game ran (callbacks, getters, setters, sequence children), so a callback is never called once they are
// gone.
bool TweenManager::Fire(uint32_t i, Callback which, bool silent) {
    // Returns false when the tween is no longer active or its targets are gone, and callers must
    // then return. A silent or unset callback skips the target check, since no game code ran.
    Core& c = cores_[i];
    if (c.state != State::Active) return false;
    if (silent || (c.callbacks & which) == 0) return true;
    Extras& ex = extras_[i];
    std::function<void()>* slot = nullptr;
    switch (which) {
        case OnStartBit:
            slot = &ex.onStart;
            break;
        case OnUpdateBit:
            slot = &ex.onUpdate;
            break;
        case OnStepBit:
            slot = &ex.onStepComplete;
            break;
        case OnCompleteBit:
            slot = &ex.onComplete;
            break;
        case OnKillBit:
            slot = &ex.onKill;
            break;
    }
    if (slot == nullptr || !*slot) return true;
    // The callback runs out of its slot: it may replace or clear itself (or kill the tween) while it runs.
    const uint32_t generation = c.generation;
    std::function<void()> fn = std::exchange(*slot, nullptr);
    fn();
    // Put back only if the tween was not killed, the callback was not cleared and no new one was
    // set while it ran. Without the generation test it could land in a dead slot.
    if (c.generation == generation && (c.callbacks & which) != 0 && !*slot) *slot = std::move(fn);
    return Alive(i);
}

// Splits the time after the delay into a loop and a position in it. For 3 loops of 1 s, 2.25 gives
// loop 2 at 0.25, while 3 gives loop 2 at 1 and done, not the start of a loop 3.
TweenManager::Phase TweenManager::PhaseAt(const Core& c, double local) const {
    Phase ph;
    const double d = c.duration;
    // A negative count means endless; 0 counts as one loop.
    const int32_t loops = c.loops < 0 ? -1 : std::max(c.loops, 1);
    // Nothing to divide by: the tween is at once at the end of its last loop. An endless tween of
    // no length ends too, after one loop.
    if (d <= 0) {
        ph.loop = std::max(loops, 1) - 1;
        ph.pos = 0;
        ph.done = true;
        return ph;
    }
    if (loops > 0 && local >= d * loops - TimeEpsilon) {
        ph.loop = loops - 1;
        ph.pos = d;
        ph.done = true;
        return ph;
    }
    // The epsilon opens the next loop slightly early: with d = 1, a local time of 0.999995 is
    // already loop 1. Its position would come out just below 0, which the clamp further down
    // corrects.
    const double whole = std::floor((local + TimeEpsilon) / d);
    ph.loop = static_cast<int32_t>(
        std::clamp(whole, 0.0, static_cast<double>(std::numeric_limits<int32_t>::max())));
    if (loops > 0) ph.loop = std::min(ph.loop, loops - 1);
    ph.pos = std::clamp(local - static_cast<double>(ph.loop) * d, 0.0, d);
    return ph;
}

// Moves the tween to time t, counted from its start and including the delay. Returns false once
// the tween is gone, which includes a top-level tween that has just completed. `checked` says the
// caller has already looked up the targets.
bool TweenManager::GoTo(uint32_t i, double t, bool silent, bool checked) {
    if (!checked && !Alive(i)) return false;
    Core& c = cores_[i];
    // Value tweens call the game's getter and setter.
    const bool callsOut = c.subject.IsNone() && c.kind != Kind::Sequence;
    const bool backwards = t < c.lastTime;
    const double local = t - c.delay;
    if (local < -TimeEpsilon) {
        // Only a sequence playing backwards brings a started tween back into its delay.
        if (c.started && backwards) Rewind(i);
        // Recorded during the delay as well, which is how AddToSequence recognises a tween that is
        // already running but has not started.
        c.lastTime = t;
        return Alive(i);
    }
    if (!c.started) {
        // Start values are read now and not at creation, so a delayed or nested tween sets out
        // from where things are at that moment. The flag is set first because a getter may call
        // back into the manager, and the start must not be read twice.
        c.started = true;
        Startup(i);
        if (callsOut && !Alive(i)) return false;
        if (!Fire(i, OnStartBit, silent)) return false;
    }
    const Phase ph = PhaseAt(c, local);
    const int32_t prevLoop = c.lastLoop;
    c.lastTime = t;
    if (c.kind == Kind::Sequence) {
        // DriveSequence counts the loop ends it crosses itself, so the code below is left with the
        // end of the last loop.
        if (!DriveSequence(i, ph, prevLoop, silent)) return false;
    } else {
        Apply(i, ph.loop, ph.pos);
        if (callsOut && !Alive(i)) return false;
    }
    c.lastLoop = ph.loop;
    if (!Fire(i, OnUpdateBit, silent)) return false;
    if (backwards) {
        // Played backwards by a sequence: its loop ends and its end count again on the way forward.
        c.completedLoops = std::min(c.completedLoops, ph.loop);
        if (!ph.done) c.completeFired = false;
        return true;
    }
    // While loop 2 plays, 2 loops are finished; at the end of the tween loop 2 counts as well,
    // making 3.
    const int32_t finished = ph.done ? ph.loop + 1 : ph.loop;
    const int32_t crossed = std::min(finished - c.completedLoops, MaxStepCallbacksPerFrame);
    // Raised to the full count before the callbacks run, so loop ends beyond the cap are dropped
    // and not made up for in later frames.
    c.completedLoops = std::max(c.completedLoops, finished);
    for (int32_t n = 0; n < crossed; ++n) {
        if (!Fire(i, OnStepBit, silent)) return false;
    }
    if (ph.done && !c.completeFired) {
        // Set before the callback: if OnComplete completes the tween again, the inner call finds
        // it done and leaves the ending to this one.
        c.completeFired = true;
        if (!Fire(i, OnCompleteBit, silent)) return false;
        // A nested tween stays active after its end, because its sequence may loop or play
        // backwards through it.
        if (c.parent == 0) {
            Kill(i, true);
            return false;
        }
    }
    return true;
}

void TweenManager::Apply(uint32_t i, int32_t loop, double pos) {
    const Core& c = cores_[i];
    // A tween without length counts as fully played.
    const float frac = c.duration > 0 ? static_cast<float>(pos / c.duration) : 1.0f;
    // Odd yoyo loops run the ease from its end: a quarter into loop 1 evaluates it at 0.75.
    const bool reversed = c.loopType == LoopType::Yoyo && (loop & 1) != 0;
    const float e = EaseValue(c.ease, reversed ? 1 - frac : frac);
    // Incremental loops shift by the whole distance each time, so loop 2 of a move from 0 to 10
    // runs from 20 to 30.
    Write(i, e, c.loopType == LoopType::Incremental ? loop : 0);
}

// Puts back the start value and clears the loop counts, calling no callbacks. `started` stays
// true, so the start value read the first time is used again when time moves forward.
void TweenManager::Rewind(uint32_t i) {
    Core& c = cores_[i];
    if (c.kind == Kind::Sequence) {
        Drive(i, c.seqPos, BeforeEverything, true);
        c.seqPos = BeforeEverything;
    } else {
        Write(i, 0, 0);
    }
    // -1 means no loop has been played, so DriveSequence does not see a loop change on the next
    // entry.
    c.lastLoop = -1;
    c.completedLoops = 0;
    c.completeFired = false;
}

/* [SECTION] values */

void TweenManager::Startup(uint32_t i) {
    Core& c = cores_[i];
    Extras& ex = extras_[i];
    auto* go = c.subject ? static_cast<GameObject*>(Object::Find(c.subject)) : nullptr;
    // A fixed start was given by the caller or set by ApplyFrom, and reading the current value
    // would overwrite it.
    if (c.startFixed || c.kind == Kind::Sequence || (c.subject && go == nullptr)) return;
    // Kept apart because a relative tween replaces c.to: an offset of 5 from a start of 2 becomes
    // an end of 7.
    const Vec4 given = c.to;
    switch (c.kind) {
        case Kind::Move:
        case Kind::Jump:
            c.from = Vec4(go->transform().Position(), 0);
            if (c.relative) c.to = c.from + given;
            break;
        case Kind::LocalMove:
        case Kind::LocalJump:
            c.from = Vec4(go->transform().LocalPosition(), 0);
            if (c.relative) c.to = c.from + given;
            break;
        case Kind::Scale:
            c.from = Vec4(go->transform().LocalScale(), 0);
            if (c.relative) c.to = c.from + given;
            break;
        case Kind::Rotate:
        case Kind::LocalRotate: {
            const Quat q =
                c.kind == Kind::Rotate ? go->transform().Rotation() : go->transform().LocalRotation();
            const Vec3 angles(given);
            switch (c.rotateMode) {
                case RotateMode::Fast:
                    // Held as orientations, which cannot tell a full turn from none: 360 degrees
                    // about one axis would not move.
                    c.from = FromQuat(q);
                    c.to = FromQuat(c.relative ? q * math::Euler(angles) : math::Euler(angles));
                    break;
                case RotateMode::FastBeyond360:
                    // Held as plain angles that Write mixes as numbers, so going from 0 to 720
                    // makes two turns.
                    c.from = Vec4(math::EulerAngles(q), 0);
                    if (c.relative) c.to = c.from + given;
                    break;
                case RotateMode::Add:
                    // c.to keeps the angles to add; Write scales them by progress.
                    c.from = FromQuat(q);
                    break;
            }
            break;
        }
        case Kind::LookAt: {
            const Quat q = go->transform().Rotation();
            const Vec3 dir = Vec3(given) - go->transform().Position();
            c.from = FromQuat(q);
            // A point at the object's own position gives no direction, so the current rotation
            // becomes the end as well.
            c.to = FromQuat(glm::dot(dir, dir) < 1e-12f ? q : math::LookRotation(dir, Vec3(c.params)));
            break;
        }
        case Kind::Color:
        case Kind::Float:
        case Kind::Vec2:
        case Kind::Vec3:
            c.from = ex.get();
            if (c.relative) c.to = c.from + given;
            break;
        case Kind::Fade:
            // A fade uses only x of from and to, for the alpha that the getter returns in w.
            c.from.x = ex.get().w;
            if (c.relative) c.to.x = c.from.x + given.x;
            break;
        case Kind::Int:
            // The getter exists here: an Int tween without one has startFixed set and returned
            // above.
            c.fromInt = ex.getInt();
            if (c.relative) c.toInt = c.fromInt + c.toInt;
            break;
        case Kind::ShakePosition:
            c.from = Vec4(go->transform().LocalPosition(), 0);
            BuildShake(i);
            break;
        case Kind::ShakeScale:
            c.from = Vec4(go->transform().LocalScale(), 0);
            BuildShake(i);
            break;
        case Kind::ShakeRotation:
            c.from = FromQuat(go->transform().LocalRotation());
            BuildShake(i);
            break;
        case Kind::Path:
            // The start must be read in the same space that Write uses for the path.
            c.from = Vec4(ex.pathOptions.space == PathSpace::World ? go->transform().Position()
                                                                   : go->transform().LocalPosition(),
                          0);
            BuildPath(i);
            break;
        case Kind::Sequence:
            break;
    }
}

void TweenManager::BuildShake(uint32_t i) {
    Core& c = cores_[i];
    Extras& ex = extras_[i];
    // A vibrato of 10 over 0.5 s makes 5 segments and so 6 points, the first and last of them
    // zero. At least 2 segments are needed to have one point off centre.
    const int segments =
        std::clamp(static_cast<int>(std::lround(c.vibrato * c.duration)), 2, MaxShakeSegments);
    const Vec3 strength(c.params);
    const float randomness = std::clamp(c.params.w, 0.0f, 180.0f);
    ex.points.clear();
    ex.points.reserve(static_cast<size_t>(segments) + 1);
    ex.points.emplace_back(0);
    Vec3 dir = Random::OnUnitSphere();
    for (int k = 1; k < segments; ++k) {
        // Each shake heads roughly back the way the last one came, turned by up to `randomness` degrees.
        if (k > 1) dir = Swerve(-dir, randomness);
        // With 5 segments the fading strengths are 0.8, 0.6, 0.4 and 0.2.
        const float amplitude = c.fadeOut ? 1 - static_cast<float>(k) / segments : 1;
        ex.points.push_back(dir * strength * amplitude);
    }
    // The last offset is zero: a shake ends exactly where it began.
    ex.points.emplace_back(0);
}

void TweenManager::BuildPath(uint32_t i) {
    Core& c = cores_[i];
    Extras& ex = extras_[i];
    const Vec3 start(c.from);
    if (c.relative) {
        // Relative points are offsets from the start, not from one another.
        for (Vec3& p : ex.points)
            p += start;
    }
    // The path begins where the object is, so that it leaves without a jump.
    if (ex.points.empty() || glm::length(ex.points.front() - start) > 1e-4f)
        ex.points.insert(ex.points.begin(), start);
    // Built last, once the points are absolute and the start is among them.
    ex.path.Build(ex.points, ex.pathOptions.closed, ex.pathOptions.spline);
}

// Writes the value at eased progress e, which may lie outside 0 to 1, shifted by `step` whole
// distances. A subject that can no longer be found is skipped quietly; ending the tween is left to
// the target checks.
void TweenManager::Write(uint32_t i, float e, int32_t step) {
    Core& c = cores_[i];
    Extras& ex = extras_[i];
    auto* go = c.subject ? static_cast<GameObject*>(Object::Find(c.subject)) : nullptr;
    if (c.subject && go == nullptr) return;
    const auto s = static_cast<float>(step);
    const auto vec = [&] {
        const Vec3 a(c.from), b(c.to);
        Vec3 v = Mix(a, b, e);
        if (step != 0) v += (b - a) * s;
        return v;
    };
    switch (c.kind) {
        case Kind::Move:
            go->transform().SetPosition(vec());
            break;
        case Kind::LocalMove:
            go->transform().SetLocalPosition(vec());
            break;
        case Kind::Scale:
            go->transform().SetLocalScale(vec());
            break;
        case Kind::Jump:
        case Kind::LocalJump: {
            Vec3 p = vec();
            // Rounded to a whole number of jumps, at least one, so that the last jump lands at the
            // end.
            const float jumps = std::max(1.0f, std::round(c.params.y));
            const float f = e * jumps;
            // With 2 jumps, e = 0.25 gives f = 0.5 and hop = 0.5, the top of the first jump: power
            // * 4 * 0.25 = power. From e = 1 on the hop is 0, so an overshooting ease does not
            // begin another jump.
            const float hop = e >= 1 ? 0.0f : f - std::floor(f);
            // Each jump is a parabola on top of the straight line: 0 at its ends, `power` at its middle.
            p.y += c.params.x * 4 * hop * (1 - hop);
            if (c.kind == Kind::Jump) {
                go->transform().SetPosition(p);
            } else {
                go->transform().SetLocalPosition(p);
            }
            break;
        }
        case Kind::Rotate:
        case Kind::LocalRotate:
        case Kind::LookAt: {
            Quat q;
            if (c.kind != Kind::LookAt && c.rotateMode == RotateMode::FastBeyond360) {
                q = math::Euler(vec());
            } else if (c.kind != Kind::LookAt && c.rotateMode == RotateMode::Add) {
                // Scales the angles before making the rotation, so 90 degrees at e = 0.5 in
                // incremental loop 1 turns by 135.
                q = ToQuat(c.from) * math::Euler(Vec3(c.to) * (e + s));
            } else {
                // `step` plays no part here: incremental loops repeat the same turn. The two ends
                // are taken as stored, without going through Slerp.
                q = e == 1 ? ToQuat(c.to)
                           : (e == 0 ? ToQuat(c.from) : math::Slerp(ToQuat(c.from), ToQuat(c.to), e));
            }
            if (c.kind == Kind::LocalRotate) {
                go->transform().SetLocalRotation(q);
            } else {
                go->transform().SetRotation(q);
            }
            break;
        }
        case Kind::Color:
        case Kind::Float:
        case Kind::Vec2:
        case Kind::Vec3: {
            Vec4 v = Mix(c.from, c.to, e);
            if (step != 0) v += (c.to - c.from) * s;
            ex.set(v);
            break;
        }
        case Kind::Fade: {
            // The colour is read again on each write, so changes the game makes to the other
            // channels during the fade are kept.
            Vec4 colour = ex.get();
            colour.w = Mix(c.from.x, c.to.x, e);
            ex.set(colour);
            break;
        }
        case Kind::Int:
            ex.setInt(MixInt(c.fromInt, c.toInt, e, step));
            break;
        case Kind::ShakePosition:
        case Kind::ShakeScale:
        case Kind::ShakeRotation: {
            Vec3 offset(0);
            if (ex.points.size() >= 2) {
                const size_t segments = ex.points.size() - 1;
                // With 5 segments, e = 0.5 gives 2.5, halfway between points 2 and 3. The clamp
                // keeps an overshooting ease inside the list.
                const float at = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(segments);
                // At e = 1 the position is 5, but k stays at 4 so that k + 1 is still a point; the
                // mix factor of 1 then gives the last one.
                const size_t k = std::min(static_cast<size_t>(at), segments - 1);
                offset = Mix(ex.points[k], ex.points[k + 1], at - static_cast<float>(k));
            }
            if (c.kind == Kind::ShakePosition) {
                go->transform().SetLocalPosition(Vec3(c.from) + offset);
            } else if (c.kind == Kind::ShakeScale) {
                go->transform().SetLocalScale(Vec3(c.from) + offset);
            } else {
                go->transform().SetLocalRotation(ToQuat(c.from) * math::Euler(offset));
            }
            break;
        }
        case Kind::Path: {
            const PathOptions& o = ex.pathOptions;
            const bool world = o.space == PathSpace::World;
            const float length = ex.path.Length();
            const float at = e * length;
            const Vec3 p = ex.path.PointAtDistance(at);
            if (world) {
                go->transform().SetPosition(p);
            } else {
                go->transform().SetLocalPosition(p);
            }
            if (o.lookAhead > 0 && length > 0) {
                // lookAhead is a share of the path's length: 0.1 on a path of 20 units looks 2
                // units ahead.
                const float ahead = o.lookAhead * length;
                Vec3 dir = ex.path.PointAtDistance(at + ahead) - p;
                // At the end of an open path there is nothing ahead: keep facing the way it arrived.
                if (glm::dot(dir, dir) < 1e-10f) dir = p - ex.path.PointAtDistance(at - ahead);
                // If neither direction has any length, the rotation is left alone.
                if (glm::dot(dir, dir) >= 1e-10f) {
                    const Quat q = math::LookRotation(dir, o.up);
                    if (world) {
                        go->transform().SetRotation(q);
                    } else {
                        go->transform().SetLocalRotation(q);
                    }
                }
            }
            break;
        }
        case Kind::Sequence:
            break;
    }
}

// Turns the tween round: the given value becomes the start and the current one the end. An object
// at 5 told to come from 2 is put at 2 now and returns to 5; with `relative` it would start at 7.
// Returns false for kinds that cannot do this and leaves them unchanged.
bool TweenManager::ApplyFrom(uint32_t i, bool relative) {
    Core& c = cores_[i];
    Extras& ex = extras_[i];
    auto* go = c.subject ? static_cast<GameObject*>(Object::Find(c.subject)) : nullptr;
    if (c.subject && go == nullptr) return false;
    const Vec4 given = c.to;
    const auto swap = [&](const Vec4& current) {
        c.from = relative ? current + given : given;
        c.to = current;
    };
    switch (c.kind) {
        case Kind::Move:
        case Kind::Jump:
            swap(Vec4(go->transform().Position(), 0));
            break;
        case Kind::LocalMove:
        case Kind::LocalJump:
            swap(Vec4(go->transform().LocalPosition(), 0));
            break;
        case Kind::Scale:
            swap(Vec4(go->transform().LocalScale(), 0));
            break;
        case Kind::Rotate:
        case Kind::LocalRotate: {
            const Quat q =
                c.kind == Kind::Rotate ? go->transform().Rotation() : go->transform().LocalRotation();
            if (c.rotateMode == RotateMode::Fast) {
                const Vec3 angles(given);
                c.from = FromQuat(relative ? q * math::Euler(angles) : math::Euler(angles));
                c.to = FromQuat(q);
            } else if (c.rotateMode == RotateMode::FastBeyond360) {
                swap(Vec4(math::EulerAngles(q), 0));
            } else {
                return false;
            }
            break;
        }
        case Kind::Color:
        case Kind::Float:
        case Kind::Vec2:
        case Kind::Vec3:
            swap(ex.get());
            break;
        case Kind::Fade: {
            const float current = ex.get().w;
            c.from.x = relative ? current + given.x : given.x;
            c.to.x = current;
            break;
        }
        case Kind::Int: {
            // Without a getter, the value the counter was given stands in for the current one.
            const int current = ex.getInt ? ex.getInt() : c.fromInt;
            c.fromInt = relative ? current + c.toInt : c.toInt;
            c.toInt = current;
            break;
        }
        default:
            return false;
    }
    // Keeps Startup from reading the start again; by then the object is at the written start
    // value, not where it came from.
    c.startFixed = true;
    // The offset is already worked into c.from.
    c.relative = false;
    // Written at once, before any delay has passed.
    Write(i, 0, 0);
    return true;
}

/* [SECTION] sequences */

bool TweenManager::DriveSequence(uint32_t i, const Phase& ph, int32_t prevLoop, bool silent) {
    // Takes the timeline from c.seqPos to the place given by `ph`, going through loop ends on the
    // way so that children finish one loop before the next begins. With a length of 2, a frame
    // from 1.9 to 2.05 first drives to 2, then enters loop 1 at 0.05.
    Core& c = cores_[i];
    const double length = c.duration;
    const bool yoyo = c.loopType == LoopType::Yoyo;
    // Odd yoyo loops run the timeline from its length down to 0, so their start and end are
    // exchanged.
    const auto loopStart = [&](int32_t loop) { return yoyo && (loop & 1) != 0 ? length : 0.0; };
    const auto loopEnd = [&](int32_t loop) { return yoyo && (loop & 1) != 0 ? 0.0 : length; };
    if (prevLoop >= 0 && ph.loop > prevLoop) {
        // Finish the loop that was playing at its end, then enter the new one.
        if (!Drive(i, c.seqPos, loopEnd(prevLoop), silent)) return false;
        c.seqPos = loopEnd(prevLoop);
        // If one frame crosses several loops, the children play out just the loop that was under
        // way and the one arrived at; those between are only counted, up to the cap.
        const int32_t crossed = std::min(ph.loop - c.completedLoops, MaxStepCallbacksPerFrame);
        c.completedLoops = std::max(c.completedLoops, ph.loop);
        for (int32_t n = 0; n < crossed; ++n) {
            if (!Fire(i, OnStepBit, silent)) return false;
        }
        if (yoyo) {
            // After one yoyo loop the timeline is already where the next begins. After two, say
            // from loop 0 to loop 2, it stands at the length but must start at 0, so it is moved
            // there without callbacks.
            if (c.seqPos != loopStart(ph.loop) && !Drive(i, c.seqPos, loopStart(ph.loop), true)) return false;
            c.seqPos = loopStart(ph.loop);
        } else {
            // Brings the children back to their starts without callbacks, so the next loop plays
            // them from the beginning, including the entries at time 0.
            if (!Drive(i, c.seqPos, BeforeEverything, true)) return false;
            c.seqPos = BeforeEverything;
        }
    } else if (prevLoop >= 0 && ph.loop < prevLoop) {
        // Played backwards (inside a yoyoing sequence) into an earlier loop.
        if (!Drive(i, c.seqPos, loopStart(prevLoop), silent)) return false;
        if (yoyo) {
            c.seqPos = loopStart(prevLoop);
        } else {
            // The earlier loop is entered from its end, so the children are first put into their
            // final state without callbacks.
            if (!Drive(i, BeforeEverything, length, true)) return false;
            c.seqPos = length;
        }
    }
    const bool reversed = yoyo && (ph.loop & 1) != 0;
    // In an odd loop of a timeline of length 2, 0.5 into the loop is time 1.5.
    double p = reversed ? length - ph.pos : ph.pos;
    // Linear (the default) stays in double: entries on a long timeline are placed to well under a frame.
    if (c.ease != Ease::Linear && length > 0) p = length * EaseValue(c.ease, static_cast<float>(p / length));
    if (!Drive(i, c.seqPos, p, silent)) return false;
    c.seqPos = p;
    return true;
}

// Moves the timeline from one time to another and passes the new time to the entries touched.
// Returns false if the sequence itself has died, which a child or callback can cause.
bool TweenManager::Drive(uint32_t i, double from, double to, bool silent) {
    if (to == from) return Alive(i);
    // Entries are not added once the sequence plays, and slots are not reused before the frame's run ends, so
    // the list stays put while children and callbacks run.
    const std::vector<Entry>& entries = extras_[i].entries;
    const bool forward = to > from;
    const size_t n = entries.size();
    for (size_t step = 0; step < n; ++step) {
        if (!Alive(i)) return false;
        // Forwards in order, backwards in reverse, so the earliest tween of a target has the last word at the
        // start.
        const Entry& en = entries[forward ? step : n - 1 - step];
        const double end = en.start + en.length;
        // An entry is reached within TimeEpsilon of its start, as a tween is; each crossing hits it once.
        const bool hit = forward ? (en.start - TimeEpsilon <= to && end - TimeEpsilon > from)
                                 : (en.start + TimeEpsilon < from && end + TimeEpsilon >= to);
        if (!hit) continue;
        if (en.callback) {
            // Called in either direction of play, except during silent moves.
            if (!silent) en.callback();
            continue;
        }
        const Core& child = cores_[en.index];
        // A child can be killed on its own. Its slot may then hold another tween, so the
        // generation is compared; its stretch of the timeline stays empty.
        if (child.generation != en.generation || child.state != State::Active) continue;
        // Close to the end, the child gets its exact length, so it finishes however far the frame
        // went past.
        const double childTime =
            to >= end - TimeEpsilon ? en.length : std::clamp(to - en.start, 0.0, en.length);
        // The result is not used: the end of a child does not end its sequence.
        GoTo(en.index, childTime, silent);
    }
    return Alive(i);
}

// Places a new tween on the timeline at `at`, at the end if that is negative, or, with `join`,
// alongside the tween added last. Returns false and changes nothing in the sequence if either
// handle does not qualify.
bool TweenManager::AddToSequence(const Sequence& seq, const Tween& child, double at, bool join) {
    Core* s = Resolve(seq);
    if (s == nullptr || s->kind != Kind::Sequence) return false;
    // A nested sequence is closed as well, because its parent copied its length when it joined and
    // would not notice it growing.
    if (s->started || s->lastTime >= 0 || s->parent != 0) {
        Log::Warning("tween: a sequence cannot change once it plays or is nested; the tween is left out");
        return false;
    }
    Core* c = Resolve(child);
    if (c == nullptr) {
        Log::Warning("tween: appending an inactive tween to a sequence; left out");
        return false;
    }
    if (c->parent != 0 || c->started || c->lastTime >= 0) {
        Log::Warning("tween: only a new tween that belongs to no sequence can join one; left out");
        return false;
    }
    // `parent` holds an index plus one so that 0 can mean none. The walk begins at the sequence
    // itself, which catches one being added to itself.
    for (uint32_t up = seq.index_ + 1; up != 0; up = cores_[up - 1].parent) {
        if (up - 1 == child.index_) {
            Log::Warning("tween: a sequence cannot contain itself; left out");
            return false;
        }
    }
    // An endless tween has no length to place on the timeline.
    if (c->loops < 0) {
        Log::Warning("tween: a tween looping forever cannot be nested; it plays once");
        c->loops = 1;
    }
    Extras& ex = extras_[seq.index_];
    // A delay of 0.5 s and two loops of 1 s take up 2.5 s.
    const double length = c->delay + c->duration * std::max(c->loops, 1);
    double start = at;
    if (join) start = ex.lastInsert;
    if (start < 0) start = s->duration;  // append
    Entry e;
    e.index = child.index_;
    e.generation = child.generation_;
    e.start = start;
    e.length = length;
    // Entries stay in the order they were added, not sorted by start time; Drive follows that
    // order within a frame.
    ex.entries.push_back(std::move(e));
    ex.lastInsert = start;
    // The duration is the latest end, so a tween placed in the middle may not lengthen it.
    s->duration = std::max(s->duration, start + length);
    c->parent = seq.index_ + 1;
    // Makes Reclaim take the child out of order_.
    orderDirty_ = true;
    return true;
}

bool TweenManager::AddCallbackToSequence(const Sequence& seq, double at, std::function<void()> fn) {
    Core* s = Resolve(seq);
    if (s == nullptr || s->kind != Kind::Sequence) return false;
    if (s->started || s->lastTime >= 0 || s->parent != 0) {
        Log::Warning("tween: a sequence cannot change once it plays or is nested; the callback is left out");
        return false;
    }
    // An empty function must not be stored: Drive tells callbacks from tweens by whether one is
    // set.
    if (!fn) return false;
    Entry e;
    e.start = at < 0 ? s->duration : at;
    e.callback = std::move(fn);
    s->duration = std::max(s->duration, e.start);
    // lastInsert is left alone, so a later join lines up with the last tween and not with this
    // callback.
    extras_[seq.index_].entries.push_back(std::move(e));
    return true;
}

/* [SECTION] control */

void TweenManager::CompleteTween(uint32_t i) {
    Core& c = cores_[i];
    if (c.state != State::Active) return;
    // Looping forever: the loop being played is the last.
    if (c.loops < 0) c.loops = std::max(c.lastLoop, 0) + 1;
    const double end = c.delay + c.duration * std::max(c.loops, 1);
    // Never goes below the last time: a smaller one would count as playing backwards, and GoTo
    // would return before completing.
    GoTo(i, std::max(end, c.lastTime), false);
}

void TweenManager::Kill(uint32_t i, bool fireOnKill) {
    Core& c = cores_[i];
    if (c.state != State::Active) return;
    // State and generation change before any callback runs, so killing the tween again from inside
    // OnKill does nothing and its handles are already stale.
    c.state = State::Killed;
    if (++c.generation == 0) c.generation = 1;
    reclaim_.push_back(i);
    // Nested tweens need no clean-up of order_, which their sequence's addition already asked for.
    if (c.parent == 0) orderDirty_ = true;
    if (c.kind == Kind::Sequence) {
        for (const Entry& en : extras_[i].entries) {
            if (en.callback || en.index >= cores_.size()) continue;
            // A child that ended earlier has another generation and is passed over. The children's
            // OnKill calls come before the sequence's own.
            if (cores_[en.index].generation == en.generation) Kill(en.index, fireOnKill);
        }
    }
    if (fireOnKill && (c.callbacks & OnKillBit) != 0 && TargetsAlive(c)) {
        std::function<void()> fn = std::exchange(extras_[i].onKill, nullptr);
        if (fn) fn();
    }
}

void TweenManager::SetPaused(uint32_t i, bool paused) {
    Core& c = cores_[i];
    // Pausing twice must not move pauseTime, or the time between the two calls would count as
    // played.
    if (c.paused == paused) return;
    const double now = Now(c.realTime);
    if (paused) {
        c.pauseTime = now;
    } else {
        // Moves the start by the length of the pause. Started at 1, paused at 3 and resumed at 5,
        // the start becomes 3 and the tween goes on from 2 s.
        c.startTime += now - c.pauseTime;
    }
    c.paused = paused;
}

// Applies an action to the matching tweens that belong to no sequence and returns how many it
// reached. Nested tweens are left out, since their sequence controls them.
template <typename Match, typename Action>
int TweenManager::ForEachTopLevel(Match&& match, Action&& action) {
    // Collected first: completing a tween runs callbacks that may make or kill others.
    std::vector<Tween> hits;
    for (const uint32_t i : order_) {
        const Core& c = cores_[i];
        if (c.state == State::Active && c.parent == 0 && match(i)) hits.push_back(HandleOf(i));
    }
    int count = 0;
    for (const Tween& t : hits) {
        // An earlier action may have ended this one; it is then neither acted on nor counted.
        if (Resolve(t) == nullptr) continue;
        action(t.index_);
        ++count;
    }
    return count;
}

// The flag makes any number usable as an id, 0 included. With `complete` the tween plays to its
// end first, which calls OnComplete before OnKill.
int TweenManager::KillById(int id, bool complete) {
    return ForEachTopLevel([&](uint32_t i) { return extras_[i].hasIntId && extras_[i].intId == id; },
                           [&](uint32_t i) { complete ? CompleteTween(i) : Kill(i, true); });
}

int TweenManager::KillById(std::string_view id, bool complete) {
    // An empty id would match the tweens that have none.
    if (id.empty()) return 0;
    return ForEachTopLevel([&](uint32_t i) { return extras_[i].stringId == id; },
                           [&](uint32_t i) { complete ? CompleteTween(i) : Kill(i, true); });
}

// Matches the object a tween is tied to as well as the one it moves. A sequence is found by its
// own target, not by those of its children.
int TweenManager::KillTarget(const Object* target, bool complete) {
    if (target == nullptr) return 0;
    const ObjectId id = target->Id();
    return ForEachTopLevel([&](uint32_t i) { return cores_[i].target == id || cores_[i].subject == id; },
                           [&](uint32_t i) { complete ? CompleteTween(i) : Kill(i, true); });
}

int TweenManager::KillAll(bool complete) {
    return ForEachTopLevel([](uint32_t) { return true; },
                           [&](uint32_t i) { complete ? CompleteTween(i) : Kill(i, true); });
}

// The count includes tweens that were paused already.
int TweenManager::PauseById(int id) {
    return ForEachTopLevel([&](uint32_t i) { return extras_[i].hasIntId && extras_[i].intId == id; },
                           [&](uint32_t i) { SetPaused(i, true); });
}

int TweenManager::PauseById(std::string_view id) {
    if (id.empty()) return 0;
    return ForEachTopLevel([&](uint32_t i) { return extras_[i].stringId == id; },
                           [&](uint32_t i) { SetPaused(i, true); });
}

// Resumes paused tweens where they stopped; it does not restart them.
int TweenManager::PlayById(int id) {
    return ForEachTopLevel([&](uint32_t i) { return extras_[i].hasIntId && extras_[i].intId == id; },
                           [&](uint32_t i) { SetPaused(i, false); });
}

int TweenManager::PlayById(std::string_view id) {
    if (id.empty()) return 0;
    return ForEachTopLevel([&](uint32_t i) { return extras_[i].stringId == id; },
                           [&](uint32_t i) { SetPaused(i, false); });
}

int TweenManager::PauseTarget(const Object* target) {
    if (target == nullptr) return 0;
    const ObjectId id = target->Id();
    return ForEachTopLevel([&](uint32_t i) { return cores_[i].target == id || cores_[i].subject == id; },
                           [&](uint32_t i) { SetPaused(i, true); });
}

int TweenManager::PlayTarget(const Object* target) {
    if (target == nullptr) return 0;
    const ObjectId id = target->Id();
    return ForEachTopLevel([&](uint32_t i) { return cores_[i].target == id || cores_[i].subject == id; },
                           [&](uint32_t i) { SetPaused(i, false); });
}

// Checks the targets because a tween whose object has just gone stays listed until the next
// Animate. A sequence counts as one, whatever it holds.
int TweenManager::PlayingCount() const {
    int n = 0;
    for (const uint32_t i : order_) {
        const Core& c = cores_[i];
        if (c.state == State::Active && c.parent == 0 && !c.paused && TargetsAlive(c)) ++n;
    }
    return n;
}

// Like PlayingCount, but paused tweens count too.
int TweenManager::ActiveCount() const {
    int n = 0;
    for (const uint32_t i : order_) {
        const Core& c = cores_[i];
        if (c.state == State::Active && c.parent == 0 && TargetsAlive(c)) ++n;
    }
    return n;
}

// True for paused and delayed tweens as well. A tween inside a sequence is not seen unless the
// sequence itself is tied to the object.
bool TweenManager::IsTweening(const Object* target) const {
    if (target == nullptr) return false;
    const ObjectId id = target->Id();
    for (const uint32_t i : order_) {
        const Core& c = cores_[i];
        if (c.state == State::Active && c.parent == 0 && TargetsAlive(c) &&
            (c.target == id || c.subject == id)) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
