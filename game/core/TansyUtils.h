#pragma once
// Small helpers used all over the game: delayed actions, random choices, instantiating resource templates,
// number text, click throttling and a few scene-object operations. Static; main thread only. What it
// remembers (the template cache, the click times) belongs to the current run: a new runtime starts with
// neither.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

namespace game {

class TansyUtils {
  public:
    /* RESOURCE TEMPLATES */
    /// Instantiates the template at `path` at the root of the active scene. The template is loaded once and
    /// cached (a cached entry whose template has gone is loaded again). None when there is no such template.
    static engine::GameObject* InstantiateTemplate(const std::string& path);
    /// Instantiates the template at `path` as a child of `parent` (the scene root when none).
    static engine::GameObject* InstantiateTemplate(const std::string& path, engine::GameObject* parent);

    /* DELAYS */
    /// Runs `action` once after `delay` seconds of game time. With a `target` the call is a sequence bound to
    /// it: killing the target's tweens, or destroying it, cancels the action. Without one the call belongs to
    /// the runtime: use that only for actions that touch no object.
    static void DelayAction(std::function<void()> action, float delay,
                            const engine::Object* target = nullptr);
    /// As DelayAction, in real time (the time scale does not stretch it).
    static void DelayActionNoScale(std::function<void()> action, float delay,
                                   const engine::Object* target = nullptr);

    /* RANDOM CHOICES */
    /// A uniformly chosen integer from `min` to `max`, both included (the two swapped when max < min). Each
    /// call seeds a fresh generator from the run's random stream, so --seed repeats it.
    static int RandomInt(int min, int max);
    /// A uniformly chosen element; the element type's empty value when the list is empty.
    template <typename T>
    static T RandomList(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(RandomInt(0, static_cast<int>(list.size()) - 1))];
    }

    /* SCENE OBJECTS */
    /// Activates or deactivates `go`; nothing when it is none or already in that state.
    static void SetActive(engine::GameObject* go, bool active);
    /// Destroys every child of `parent` (at the end of the frame).
    static void DestoryAllChildren(engine::GameObject* parent);
    /// `go`'s component of type T, added first when it has none; none when `go` is none.
    template <typename T>
    static T* AddMissingComponent(engine::GameObject* go) {
        if (go == nullptr) return nullptr;
        if (T* t = go->GetComponent<T>()) return t;
        return go->AddComponent<T>();
    }

    /* TEXT */
    /// Short number text: below 1000 the number itself; up to 99,999,999 whole thousands and "K" ("1999" is
    /// "1K"); from 100,000,000 whole millions and "M" ("250000000" is "250M").
    static std::string GetNumberString(int64_t number);

    /* CLICK THROTTLE */
    /// True for the first call with `key`, and for a call more than `seconds` of real time after the last
    /// accepted one, which then becomes the last accepted one; false otherwise (nothing recorded). The times
    /// are the current run's; with no runtime current nothing is remembered and every click is accepted.
    static bool CanClick(const std::string& key, float seconds);
    /// CanClick("_default_", seconds).
    static bool CanClick(float seconds);
    /// The throttle rule itself, on any table of last times (QZUtils keeps its own): true, with `now`
    /// recorded for `key`, for the first click and for one more than `seconds` after the last accepted one. A
    /// recorded time later than `now` (a clock set back) accepts the click rather than locking the key out.
    static bool Throttle(std::map<std::string, double, std::less<>>& lastTimes, const std::string& key,
                         float seconds, double now);
};

}  // namespace game
