/*
 * Turns each facade call into a TweenManager::Request and hands it to the current manager, which
 * returns the handle. Transform and shake tweens share builders that fill the common fields, and
 * each function then adds what its kind needs. Value tweens wrap typed getters and setters so that
 * floats, vectors and colours all travel as Vec4, while ints keep fields of their own. Control
 * calls and queries pass straight through to the manager.
 */
#include "engine/tween/TweenFacade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween {

namespace {
using Kind = TweenManager::Kind;

// Channel order must match UnpackColor, or colours would come back with their channels swapped.
Vec4 Pack(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
Color UnpackColor(const Vec4& v) {
    return {v.x, v.y, v.z, v.w};
}

// With no current manager the result is a default handle, whose manager serial is 0, so callers
// can chain options on it without a check.
Tween Run(TweenManager::Request request) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Start(std::move(request)) : Tween{};
}

// The object is both target, which the tween is bound to, and subject, which it moves. SetTarget
// can later change the first without touching the second. Nothing is checked here, so a null
// object travels on in the request.
TweenManager::Request TransformRequest(Kind kind, GameObject* go, const Vec3& to, float duration) {
    TweenManager::Request s;
    s.kind = kind;
    s.target = go;
    s.subject = go;
    s.end = Vec4(to, 0);
    s.duration = duration;
    return s;
}

TweenManager::Request ShakeRequest(Kind kind, GameObject* go, float duration, const Vec3& strength,
                                   int vibrato, float randomness, bool fadeOut) {
    // The end is zero because a shake has no destination: it returns to where it began.
    TweenManager::Request s = TransformRequest(kind, go, Vec3(0), duration);
    // Strength fills x, y and z, and randomness rides in w.
    s.params = Vec4(strength, randomness);
    // At least one shake a second, so 0 or a negative vibrato becomes 1.
    s.vibrato = vibrato < 1 ? 1 : vibrato;
    s.fadeOut = fadeOut;
    return s;
}

// Leaves subject unset, as a value tween moves no object itself; it writes only through its
// setter.
TweenManager::Request ValueRequest(Kind kind, const Object* target, float duration) {
    TweenManager::Request s;
    s.kind = kind;
    s.target = target;
    s.duration = duration;
    return s;
}

// True when the function holds something to call. It is tested before wrapping, because a lambda
// around an empty function would itself look callable, and the manager could no longer see that
// the getter or setter is missing.
template <typename T>
bool Usable(const std::function<T>& f) {
    return static_cast<bool>(f);
}
}  // namespace

Tween Move(GameObject* go, const Vec3& to, float duration) {
    return Run(TransformRequest(Kind::Move, go, to, duration));
}

Tween LocalMove(GameObject* go, const Vec3& to, float duration) {
    return Run(TransformRequest(Kind::LocalMove, go, to, duration));
}

Tween Jump(GameObject* go, const Vec3& to, float power, int jumps, float duration) {
    TweenManager::Request s = TransformRequest(Kind::Jump, go, to, duration);
    // For jumps, params carries the height in x and the hop count in y. The count is at least 1,
    // so 0 or -3 gives a single hop.
    s.params = Vec4(power, static_cast<float>(jumps < 1 ? 1 : jumps), 0, 0);
    return Run(std::move(s));
}

Tween LocalJump(GameObject* go, const Vec3& to, float power, int jumps, float duration) {
    TweenManager::Request s = TransformRequest(Kind::LocalJump, go, to, duration);
    // Same layout as in Jump; only the kind differs, which selects the parent's space.
    s.params = Vec4(power, static_cast<float>(jumps < 1 ? 1 : jumps), 0, 0);
    return Run(std::move(s));
}

Tween Rotate(GameObject* go, const Vec3& to, float duration, RotateMode mode) {
    // The end holds Euler angles in degrees, not a position; rotateMode goes along to say how the
    // turn is made.
    TweenManager::Request s = TransformRequest(Kind::Rotate, go, to, duration);
    s.rotateMode = mode;
    return Run(std::move(s));
}

Tween LocalRotate(GameObject* go, const Vec3& to, float duration, RotateMode mode) {
    TweenManager::Request s = TransformRequest(Kind::LocalRotate, go, to, duration);
    s.rotateMode = mode;
    return Run(std::move(s));
}

Tween LookAt(GameObject* go, const Vec3& point, float duration, const Vec3& up) {
    // The end holds the point to face, not an angle, and params holds the up direction.
    TweenManager::Request s = TransformRequest(Kind::LookAt, go, point, duration);
    s.params = Vec4(up, 0);
    return Run(std::move(s));
}

Tween Scale(GameObject* go, const Vec3& to, float duration) {
    return Run(TransformRequest(Kind::Scale, go, to, duration));
}

Tween Scale(GameObject* go, float to, float duration) {
    // Vec3(to) repeats the number on each axis, so 2 becomes (2, 2, 2). The single-strength shake
    // overloads widen their argument the same way.
    return Scale(go, Vec3(to), duration);
}

Tween ShakePosition(GameObject* go, float duration, const Vec3& strength, int vibrato, float randomness,
                    bool fadeOut) {
    return Run(ShakeRequest(Kind::ShakePosition, go, duration, strength, vibrato, randomness, fadeOut));
}

Tween ShakePosition(GameObject* go, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut) {
    return ShakePosition(go, duration, Vec3(strength), vibrato, randomness, fadeOut);
}

Tween ShakeRotation(GameObject* go, float duration, const Vec3& strength, int vibrato, float randomness,
                    bool fadeOut) {
    return Run(ShakeRequest(Kind::ShakeRotation, go, duration, strength, vibrato, randomness, fadeOut));
}

Tween ShakeRotation(GameObject* go, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut) {
    return ShakeRotation(go, duration, Vec3(strength), vibrato, randomness, fadeOut);
}

Tween ShakeScale(GameObject* go, float duration, const Vec3& strength, int vibrato, float randomness,
                 bool fadeOut) {
    return Run(ShakeRequest(Kind::ShakeScale, go, duration, strength, vibrato, randomness, fadeOut));
}

Tween ShakeScale(GameObject* go, float duration, float strength, int vibrato, float randomness,
                 bool fadeOut) {
    return ShakeScale(go, duration, Vec3(strength), vibrato, randomness, fadeOut);
}

Tween Path(GameObject* go, std::vector<Vec3> points, float duration, const PathOptions& options) {
    // The zero end is only a filler: the route is in points, moved into the request to avoid
    // copying the list.
    TweenManager::Request s = TransformRequest(Kind::Path, go, Vec3(0), duration);
    s.points = std::move(points);
    s.path = options;
    return Run(std::move(s));
}

Tween ColorTo(const Object* target, std::function<Color()> getter, std::function<void(const Color&)> setter,
              const Color& to, float duration) {
    // ColorTo and AnchorPos are named fronts for the typed helpers and add no behaviour of their
    // own.
    return detail::ToColor(target, std::move(getter), std::move(setter), to, duration);
}

Tween Fade(const Object* target, std::function<Color()> getter, std::function<void(const Color&)> setter,
           float alpha, float duration) {
    TweenManager::Request s = ValueRequest(Kind::Fade, target, duration);
    // Only x is used, for the target alpha. The getter and setter still handle whole colours,
    // which lets the other channels be passed through as they are read.
    s.end = Vec4(alpha, 0, 0, 0);
    if (Usable(getter)) s.get = [g = std::move(getter)] { return Pack(g()); };
    if (Usable(setter)) s.set = [f = std::move(setter)](const Vec4& v) { f(UnpackColor(v)); };
    return Run(std::move(s));
}

Tween AnchorPos(const Object* target, std::function<Vec2()> getter, std::function<void(const Vec2&)> setter,
                const Vec2& to, float duration) {
    return detail::ToVec2(target, std::move(getter), std::move(setter), to, duration);
}

Tween Count(const Object* target, int from, int to, float duration, std::function<void(int)> setter) {
    TweenManager::Request s = ValueRequest(Kind::Int, target, duration);
    // The start is given outright, so no getter is set; ToInt does the reverse and sets a getter
    // but no fromInt.
    s.fromInt = from;
    s.endInt = to;
    s.setInt = std::move(setter);
    return Run(std::move(s));
}

namespace detail {

Tween ToFloat(const Object* target, std::function<float()> getter, std::function<void(float)> setter,
              float to, float duration) {
    TweenManager::Request s = ValueRequest(Kind::Float, target, duration);
    s.end = Vec4(to, 0, 0, 0);
    // The value sits in x and the rest is zero, matching the end value above; the setter reads x
    // back. The getter is moved into the lambda, so the request owns it and nothing refers to this
    // call's parameters after it returns.
    if (Usable(getter)) s.get = [g = std::move(getter)] { return Vec4(g(), 0, 0, 0); };
    if (Usable(setter)) s.set = [f = std::move(setter)](const Vec4& v) { f(v.x); };
    return Run(std::move(s));
}

Tween ToVec2(const Object* target, std::function<Vec2()> getter, std::function<void(const Vec2&)> setter,
             const Vec2& to, float duration) {
    TweenManager::Request s = ValueRequest(Kind::Vec2, target, duration);
    // Vec2 fills x and y, with zeros behind; Vec2(v) in the setter drops them again.
    s.end = Vec4(to, 0, 0);
    if (Usable(getter)) s.get = [g = std::move(getter)] { return Vec4(g(), 0, 0); };
    if (Usable(setter)) s.set = [f = std::move(setter)](const Vec4& v) { f(Vec2(v)); };
    return Run(std::move(s));
}

Tween ToVec3(const Object* target, std::function<Vec3()> getter, std::function<void(const Vec3&)> setter,
             const Vec3& to, float duration) {
    TweenManager::Request s = ValueRequest(Kind::Vec3, target, duration);
    s.end = Vec4(to, 0);
    if (Usable(getter)) s.get = [g = std::move(getter)] { return Vec4(g(), 0); };
    if (Usable(setter)) s.set = [f = std::move(setter)](const Vec4& v) { f(Vec3(v)); };
    return Run(std::move(s));
}

Tween ToColor(const Object* target, std::function<Color()> getter, std::function<void(const Color&)> setter,
              const Color& to, float duration) {
    TweenManager::Request s = ValueRequest(Kind::Color, target, duration);
    // The end goes through Pack just as the getter's result does, so start and end line up channel
    // by channel.
    s.end = Pack(to);
    if (Usable(getter)) s.get = [g = std::move(getter)] { return Pack(g()); };
    if (Usable(setter)) s.set = [f = std::move(setter)](const Vec4& v) { f(UnpackColor(v)); };
    return Run(std::move(s));
}

Tween ToInt(const Object* target, std::function<int()> getter, std::function<void(int)> setter, int to,
            float duration) {
    TweenManager::Request s = ValueRequest(Kind::Int, target, duration);
    s.endInt = to;
    // Refused here rather than left to the manager, because an Int request without a getter is
    // also what Count makes: it would be taken as a count from fromInt instead of a mistake.
    if (!getter) {
        Log::Warning("tween: To needs a getter; the tween is not started");
        return {};
    }
    s.getInt = std::move(getter);
    s.setInt = std::move(setter);
    return Run(std::move(s));
}

}  // namespace detail

// Inside this namespace the function's name hides the class, which is why the type is written
// engine::Sequence.
engine::Sequence Sequence(const Object* target) {
    TweenManager* m = TweenManager::Current();
    return m ? m->StartSequence(target) : engine::Sequence{};
}

engine::Sequence DelayedCall(const Object* target, float seconds, std::function<void()> fn, bool realTime) {
    engine::Sequence s = Sequence(target);
    // The interval must come first, since the callback lands at the end of the timeline as it
    // stands: with 2 s, it fires at 2. A negative or non-finite time is dropped with a warning,
    // which leaves the callback at 0.
    s.AppendInterval(seconds).AppendCallback(std::move(fn)).SetRealTime(realTime);
    return s;
}

// Returns 0 when there is no manager, the same as when no tween carries the tag. The other
// counting calls below do likewise.
int KillById(int id, bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->KillById(id, complete) : 0;
}

// Matches the string tag only; a tween tagged with the int 7 isn't found by "7".
int KillById(std::string_view id, bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->KillById(id, complete) : 0;
}

int KillTarget(const Object* target, bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->KillTarget(target, complete) : 0;
}

int KillAll(bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->KillAll(complete) : 0;
}

int PauseById(int id) {
    TweenManager* m = TweenManager::Current();
    return m ? m->PauseById(id) : 0;
}

int PauseById(std::string_view id) {
    TweenManager* m = TweenManager::Current();
    return m ? m->PauseById(id) : 0;
}

int PlayById(int id) {
    TweenManager* m = TweenManager::Current();
    return m ? m->PlayById(id) : 0;
}

int PlayById(std::string_view id) {
    TweenManager* m = TweenManager::Current();
    return m ? m->PlayById(id) : 0;
}

int PauseTarget(const Object* target) {
    TweenManager* m = TweenManager::Current();
    return m ? m->PauseTarget(target) : 0;
}

int PlayTarget(const Object* target) {
    TweenManager* m = TweenManager::Current();
    return m ? m->PlayTarget(target) : 0;
}

int PlayingCount() {
    TweenManager* m = TweenManager::Current();
    return m ? m->PlayingCount() : 0;
}

bool IsTweening(const Object* target) {
    TweenManager* m = TweenManager::Current();
    // The null test comes first, so without a manager the answer is false and no call is made.
    return m && m->IsTweening(target);
}

}  // namespace engine::tween
