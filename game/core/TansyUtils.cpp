/*
 * Helpers for templates, delays, random numbers, number text and click throttling. The template
 * cache and click times sit in a RunState tied to the current runtime, while the other helpers
 * keep nothing between calls. Both delay functions funnel into Delay, and both CanClick overloads
 * end in Throttle.
 */
#include "game/core/TansyUtils.h"

#include <random>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RunState.h"
#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenFacade.h"

namespace game {

namespace {

// What the helpers remember for one run.
struct TansyUtilsRunState {
    // Resource path to its loaded template; the instantiation cache.
    std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> List;
    // Click key to the real time of its last accepted click.
    std::map<std::string, double, std::less<>> s_canClickLastTimeMap;
};
using RunState = engine::RunState<TansyUtilsRunState>;

double RealNow() {
    engine::Runtime* rt = engine::Runtime::Current();
    return rt ? rt->clock().RealtimeSinceStartup() : 0.0;
}

// An empty action is ignored. With a target the call goes through the tween system, which ties it
// to that object; without one it goes to the runtime's scheduler, so a runtime must exist.
void Delay(std::function<void()> action, float delay, const engine::Object* target, bool realTime) {
    if (!action) return;
    if (target != nullptr) {
        engine::tween::DelayedCall(target, delay, std::move(action), realTime);
        return;
    }
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr) {
        engine::Log::Warning("DelayAction: no runtime, the action is dropped");
        return;
    }
    rt->scheduler().Delay(nullptr, delay, std::move(action),
                          realTime ? engine::TimeKind::Real : engine::TimeKind::Game);
}

}  // namespace

engine::GameObject* TansyUtils::InstantiateTemplate(const std::string& path) {
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr) return nullptr;
    auto& list = RunState::Of(*rt).List;
    auto it = list.find(path);
    const engine::GameObject* original = it != list.end() ? it->second.Get() : nullptr;
    // Covers both a path not yet cached and a cached reference whose template is gone; the
    // assignment below then replaces the stale entry. A failed load is not cached, so the next
    // call tries again.
    if (original == nullptr) {
        original = engine::Resources::LoadPrefab(path);
        if (original == nullptr) return nullptr;
        list[path] = original;
    }
    return rt->Instantiate(*original);
}

engine::GameObject* TansyUtils::InstantiateTemplate(const std::string& path, engine::GameObject* parent) {
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr) return nullptr;
    // Unlike the overload above, this one bypasses the run's cache and asks Resources on each
    // call.
    const engine::GameObject* original = engine::Resources::LoadPrefab(path);
    if (original == nullptr) return nullptr;
    return rt->Instantiate(*original, parent);
}

void TansyUtils::DelayAction(std::function<void()> action, float delay, const engine::Object* target) {
    Delay(std::move(action), delay, target, false);
}

void TansyUtils::DelayActionNoScale(std::function<void()> action, float delay, const engine::Object* target) {
    Delay(std::move(action), delay, target, true);
}

int TansyUtils::RandomInt(int min, int max) {
    if (max < min) std::swap(min, max);
    std::mt19937 generator(engine::Random::Entropy32());
    return std::uniform_int_distribution<int>(min, max)(generator);
}

void TansyUtils::SetActive(engine::GameObject* go, bool active) {
    if (go == nullptr || go->ActiveSelf() == active) return;
    go->SetActive(active);
}

void TansyUtils::DestoryAllChildren(engine::GameObject* parent) {
    engine::Runtime* rt = engine::Runtime::Current();
    if (parent == nullptr || rt == nullptr) return;
    // Counting upwards works because Destroy takes effect at the end of the frame. If children
    // left the list at once, the rest would shift down and every second one would be skipped.
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        rt->Destroy(parent->Child(i));
}

std::string TansyUtils::GetNumberString(int64_t number) {
    // Negative numbers also leave here, printed in full. Further down, integer division drops the
    // remainder: 99,999,999 gives "99999K" and 100,000,000 gives "100M".
    if (number < 1000) return std::to_string(number);
    if (number < 100'000'000) return std::to_string(number / 1000) + "K";
    return std::to_string(number / 1'000'000) + "M";
}

bool TansyUtils::CanClick(const std::string& key, float seconds) {
    TansyUtilsRunState* state = RunState::Current();
    return state == nullptr || Throttle(state->s_canClickLastTimeMap, key, seconds, RealNow());
}

bool TansyUtils::CanClick(float seconds) {
    // Callers that pass no key share this one entry, so an accepted click in one place holds back
    // the others.
    return CanClick("_default_", seconds);
}

bool TansyUtils::Throttle(std::map<std::string, double, std::less<>>& lastTimes, const std::string& key,
                          float seconds, double now) {
    auto it = lastTimes.find(key);
    if (it == lastTimes.end()) {
        lastTimes.emplace(key, now);
        return true;
    }
    // The comparison is strict: with seconds 0.5 and a last click at 10.0, a call at 10.5 is
    // refused and one at 10.6 accepted. A refusal leaves the stored time alone, so rapid clicking
    // does not prolong the wait.
    if (now - it->second > seconds || it->second > now) {
        it->second = now;
        return true;
    }
    return false;
}

}  // namespace game
