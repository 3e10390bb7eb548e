/*
 * Hands out scene objects by name, from a queue of waiting ones where possible and otherwise as
 * new copies of a stored template. Both CreatePool forms end in Reuse or Make, and RecycleObj puts
 * objects back in the queue. RecyclePool only notes a request; the repeating Sweep passes it to
 * RecycleObj once it is due, and stops itself when no requests remain.
 */
#include "game/core/PoolManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"

namespace game {

namespace {

// "Cars/Taxi" gives "Taxi", and a path without a slash is used whole. Paths with the same last
// segment therefore share one queue and one template.
std::string PoolNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void PoolManager::OnDestroy() {
    if (engine::Runtime* rt = engine::Runtime::Current()) rt->scheduler().Cancel(sweepTask_);
    sweepTask_ = 0;
}

std::deque<engine::Ref<engine::GameObject>>& PoolManager::LiveQueue(const std::string& name) {
    // The lookup creates an empty queue for an unknown name, which is why callers check with find
    // first.
    auto& queue = _poolDic[name];
    // A waiting object may have been destroyed with its parent or by hand: it is simply gone from the pool.
    std::erase_if(queue, [](const engine::Ref<engine::GameObject>& r) { return r.GetAlive() == nullptr; });
    return queue;
}

size_t PoolManager::WaitingCount(const std::string& name) {
    if (_poolDic.find(name) == _poolDic.end()) return 0;
    return LiveQueue(name).size();
}

engine::GameObject* PoolManager::Reuse(std::deque<engine::Ref<engine::GameObject>>& queue,
                                       engine::GameObject* parent) {
    // The queue must not be empty and must come fresh from LiveQueue, so that the front object,
    // the longest waiting, is still alive.
    engine::GameObject* go = queue.front().Get();
    queue.pop_front();
    go->SetParent(parent);
    go->SetActive(true);
    return go;
}

engine::GameObject* PoolManager::Make(const engine::GameObject& original, const std::string& name,
                                      engine::GameObject* parent) {
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr) return nullptr;
    // The copy gets the pool name because RecycleObj later picks the queue by the object's name.
    return rt->Instantiate(original, parent, false, &name);
}

engine::GameObject* PoolManager::CreatePool(const std::string& path, engine::GameObject* parent) {
    const std::string name = PoolNameOf(path);
    if (_poolDic.find(name) != _poolDic.end()) {
        auto& queue = LiveQueue(name);
        // With two waiting, the older is handed out and one stays; the next call then makes a new
        // object.
        if (queue.size() >= 2) return Reuse(queue, parent);
    }
    auto it = _templates.find(name);
    // A template that was loaded and has since been dropped from the resource cache is loaded again; a load
    // that failed stays failed.
    if (it == _templates.end() || (it->second.Id() && it->second.Get() == nullptr)) {
        it = _templates.insert_or_assign(name, engine::Resources::LoadPrefab(path)).first;
    }
    const engine::GameObject* original = it->second.Get();
    if (original == nullptr) {
        engine::Log::Error("PoolManager: no template at '" + path + "'");
        return nullptr;
    }
    return Make(*original, name, parent);
}

engine::GameObject* PoolManager::CreatePool(const engine::GameObject* original,
                                            engine::GameObject* parentGo) {
    if (original == nullptr) {
        engine::Log::Error("PoolManager: CreatePool without a template");
        return nullptr;
    }
    const std::string name = original->Name();
    if (_poolDic.find(name) != _poolDic.end()) {
        auto& queue = LiveQueue(name);
        if (!queue.empty()) return Reuse(queue, parentGo);
    }
    auto it = _templates.find(name);
    const engine::GameObject* stored = it != _templates.end() ? it->second.Get() : nullptr;
    // A live template already stored under this name is used even if `original` is a different
    // object; `original` takes its place only when there is none.
    if (stored == nullptr) {
        _templates.insert_or_assign(name, engine::Ref<engine::GameObject>(original));
        stored = original;
    }
    return Make(*stored, name, parentGo);
}

void PoolManager::RecycleObj(engine::GameObject* obj) {
    if (obj == nullptr || obj->IsDestroying()) return;
    obj->SetActive(false);
    // Being under the pool's object keeps a waiting object from being destroyed along with its
    // former parent.
    obj->SetParent(&gameObject());
    auto& queue = _poolDic[obj->Name()];
    const engine::Ref<engine::GameObject> ref(obj);
    // Recycling twice must not queue the object twice: it would be handed out to two owners.
    if (std::find(queue.begin(), queue.end(), ref) == queue.end()) queue.push_back(ref);
}

void PoolManager::RecyclePool(float delay, engine::GameObject* obj) {
    engine::Runtime* rt = engine::Runtime::Current();
    if (obj == nullptr || rt == nullptr) return;
    _lis_AwaitRecycle.push_back({delay, rt->clock().Time(), engine::Ref<engine::GameObject>(obj)});
    // One repeating task serves all the pending requests, so it is started only when none is
    // running.
    if (sweepTask_ == 0) {
        sweepTask_ = rt->scheduler().Repeat(this, 0, SweepInterval, [this] { Sweep(); });
    }
}

void PoolManager::Sweep() {
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr) return;
    const double now = rt->clock().Time();
    std::vector<AwaitRecycle> due;
    std::erase_if(_lis_AwaitRecycle, [&](const AwaitRecycle& r) {
        if (r.Pool.GetAlive() == nullptr) return true;  // destroyed while waiting
        // The comparison is strict: a delay of 1 asked for at time 10 is still waiting at exactly
        // 11 and goes at the first sweep after that.
        if (now - r.StartTime > r.AwaitTime) {
            due.push_back(r);
            return true;
        }
        return false;
    });
    _cancellation = static_cast<int>(_lis_AwaitRecycle.size());
    // Recycle after the list is settled: RecycleObj may run code that asks for another delayed recycle.
    for (const AwaitRecycle& r : due)
        RecycleObj(r.Pool.Get());
    // Tested after the recycling, since that may have added requests. They found sweepTask_ still
    // set and started no task of their own, so this one must go on for them.
    if (_lis_AwaitRecycle.empty() && sweepTask_ != 0) {
        rt->scheduler().Cancel(sweepTask_);
        sweepTask_ = 0;
    }
}

void PoolManager::Reflect(engine::TypeBuilder<PoolManager>&) {}

}  // namespace game
