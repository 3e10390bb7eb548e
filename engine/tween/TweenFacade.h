#pragma once
// The tween facade: how game code starts and controls tweens, on the current runtime's TweenManager (added on
// first use).
//
//   tween::Move(gameObject(), target, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { Arrived(); });
//   tween::Sequence(this).AppendInterval(2).AppendCallback([this] { Hide(); });
//
// Every tween is bound to a target: the object it moves, or for value tweens the object that asked (usually
// the calling component). It is dropped, without further writes or callbacks, once that target is destroyed.
// Bad input (no object, a destroyed one, no setter) logs a warning and gives an inactive handle. Times are
// seconds of game time unless SetRealTime() is used; angles are degrees.

#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenFwd.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class GameObject;
class Object;

namespace tween {

/* TRANSFORMS */
/// Moves `go` to the world position `to`.
Tween Move(GameObject* go, const Vec3& to, float duration);
/// Moves `go` to `to` in its parent's space.
Tween LocalMove(GameObject* go, const Vec3& to, float duration);
/// Jumps `go` to the world position `to` in `jumps` hops that rise `power` above the straight line; the
/// horizontal move is even, each hop a parabola.
Tween Jump(GameObject* go, const Vec3& to, float power, int jumps, float duration);
/// The same in its parent's space.
Tween LocalJump(GameObject* go, const Vec3& to, float power, int jumps, float duration);
/// Turns `go` to the world Euler angles `to`.
Tween Rotate(GameObject* go, const Vec3& to, float duration, RotateMode mode = RotateMode::Fast);
/// Turns `go` to the Euler angles `to` relative to its parent.
Tween LocalRotate(GameObject* go, const Vec3& to, float duration, RotateMode mode = RotateMode::Fast);
/// Turns `go` to face the world point `point` (taken when the tween starts).
Tween LookAt(GameObject* go, const Vec3& point, float duration, const Vec3& up = {0, 1, 0});
/// Scales `go` (local scale) to `to`.
Tween Scale(GameObject* go, const Vec3& to, float duration);
/// Scales `go` evenly to `to` on every axis.
Tween Scale(GameObject* go, float to, float duration);
/// Shakes the local position of `go` and brings it back: `vibrato` shakes a second of up to `strength`, each
/// turning up to `randomness` degrees from straight back, dying away when `fadeOut`.
Tween ShakePosition(GameObject* go, float duration, const Vec3& strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
/// The same with one strength for every axis.
Tween ShakePosition(GameObject* go, float duration, float strength = 1, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
/// Shakes the local rotation of `go` by up to `strength` degrees about each axis and brings it back.
Tween ShakeRotation(GameObject* go, float duration, const Vec3& strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
/// The same with one strength (degrees) for every axis.
Tween ShakeRotation(GameObject* go, float duration, float strength = 90, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
/// Shakes the local scale of `go` and brings it back.
Tween ShakeScale(GameObject* go, float duration, const Vec3& strength, int vibrato = 10,
                 float randomness = 90, bool fadeOut = true);
/// The same with one strength for every axis.
Tween ShakeScale(GameObject* go, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);
/// Moves `go` along a Catmull-Rom curve from where it is through `points`, at constant speed along the curve.
Tween Path(GameObject* go, std::vector<Vec3> points, float duration, const PathOptions& options = {});

/* VALUES */
/// Tweens a colour read and written through `getter` and `setter`.
Tween ColorTo(const Object* target, std::function<Color()> getter, std::function<void(const Color&)> setter,
              const Color& to, float duration);
/// Tweens only the alpha of a colour read and written through `getter` and `setter`; the other channels are
/// read again each frame, so another tween may change them meanwhile.
Tween Fade(const Object* target, std::function<Color()> getter, std::function<void(const Color&)> setter,
           float alpha, float duration);
/// Tweens an anchored position (screen interface units) read and written through `getter` and `setter`.
Tween AnchorPos(const Object* target, std::function<Vec2()> getter, std::function<void(const Vec2&)> setter,
                const Vec2& to, float duration);
/// Counts from `from` to `to`, giving `setter` the rounded value each frame.
Tween Count(const Object* target, int from, int to, float duration, std::function<void(int)> setter);

// The typed halves of To(); call To() instead.
namespace detail {
Tween ToFloat(const Object* target, std::function<float()> getter, std::function<void(float)> setter,
              float to, float duration);
Tween ToVec2(const Object* target, std::function<Vec2()> getter, std::function<void(const Vec2&)> setter,
             const Vec2& to, float duration);
Tween ToVec3(const Object* target, std::function<Vec3()> getter, std::function<void(const Vec3&)> setter,
             const Vec3& to, float duration);
Tween ToColor(const Object* target, std::function<Color()> getter, std::function<void(const Color&)> setter,
              const Color& to, float duration);
Tween ToInt(const Object* target, std::function<int()> getter, std::function<void(int)> setter, int to,
            float duration);
}  // namespace detail

/// Tweens any float, Vec2, Vec3, Color or int read through `getter` and written through `setter`, from its
/// value when the tween starts to `to`. The value type is the getter's; ints are rounded.
template <typename Getter, typename Setter>
Tween To(const Object* target, Getter&& getter, Setter&& setter,
         const std::decay_t<std::invoke_result_t<Getter&>>& to, float duration) {
    using V = std::decay_t<std::invoke_result_t<Getter&>>;
    if constexpr (std::is_same_v<V, float>) {
        return detail::ToFloat(target, std::forward<Getter>(getter), std::forward<Setter>(setter), to,
                               duration);
    } else if constexpr (std::is_same_v<V, Vec2>) {
        return detail::ToVec2(target, std::forward<Getter>(getter), std::forward<Setter>(setter), to,
                              duration);
    } else if constexpr (std::is_same_v<V, Vec3>) {
        return detail::ToVec3(target, std::forward<Getter>(getter), std::forward<Setter>(setter), to,
                              duration);
    } else if constexpr (std::is_same_v<V, Color>) {
        return detail::ToColor(target, std::forward<Getter>(getter), std::forward<Setter>(setter), to,
                               duration);
    } else if constexpr (std::is_same_v<V, int>) {
        return detail::ToInt(target, std::forward<Getter>(getter), std::forward<Setter>(setter), to,
                             duration);
    } else {
        static_assert(std::is_same_v<V, float>, "tween::To works on float, Vec2, Vec3, Color and int");
        return {};
    }
}

/* SEQUENCES */
/// An empty sequence bound to `target`, to fill with Append, Join, Insert, intervals and callbacks.
engine::Sequence Sequence(const Object* target);
/// Calls `fn` once after `seconds` unless `target` is destroyed first (an interval and a callback in a
/// sequence).
engine::Sequence DelayedCall(const Object* target, float seconds, std::function<void()> fn,
                             bool realTime = false);

/* CONTROL (top-level tweens and sequences). Each returns how many it hit. */
/// Kills the tweens tagged `id`, completing them first when `complete`.
int KillById(int id, bool complete = false);
/// Kills the tweens tagged with the string `id`, completing them first when `complete`.
int KillById(std::string_view id, bool complete = false);
/// Kills the tweens bound to `target` or moving it, completing them first when `complete`.
int KillTarget(const Object* target, bool complete = false);
/// Kills every tween.
int KillAll(bool complete = false);
/// Pauses the tweens tagged `id`.
int PauseById(int id);
/// Pauses the tweens tagged with the string `id`.
int PauseById(std::string_view id);
/// Resumes the tweens tagged `id`.
int PlayById(int id);
/// Resumes the tweens tagged with the string `id`.
int PlayById(std::string_view id);
/// Pauses the tweens bound to `target` or moving it.
int PauseTarget(const Object* target);
/// Resumes the tweens bound to `target` or moving it.
int PlayTarget(const Object* target);

/* QUERIES */
/// Active, unpaused top-level tweens and sequences.
int PlayingCount();
/// True when an active tween is bound to `target` or moves it.
bool IsTweening(const Object* target);

}  // namespace tween
}  // namespace engine
