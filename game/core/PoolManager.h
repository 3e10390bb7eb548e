#pragma once
// Reuses scene objects made from resource templates. Objects are pooled by name: a recycled object waits,
// inactive, under the pool's own object (which survives scene changes) until a CreatePool of its name hands
// it out again.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/core/Scheduler.h"
#include "game/core/Singleton.h"

namespace game {

class PoolManager : public Singleton<PoolManager> {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<PoolManager>& type);
    /// A delayed recycle waiting for its time.
    struct AwaitRecycle {
        /// Seconds to wait.
        float AwaitTime = 0;
        /// Game time when it was asked for.
        double StartTime = 0;
        engine::Ref<engine::GameObject> Pool;
    };

    /* LIFECYCLE */
    void OnDestroy() override;

    /* CREATING */
    /// An object of the template at `path`, under `parent` (the scene root when none); none (logged) when the
    /// template does not exist. The pool name is the last segment of `path`. A waiting object is reused only
    /// when at least two wait, so one always stays waiting; otherwise a new one is made and named after the
    /// pool.
    engine::GameObject* CreatePool(const std::string& path, engine::GameObject* parent);
    /// The same for a template given directly (the pool name is the template's name); one waiting object is
    /// enough to be reused.
    engine::GameObject* CreatePool(const engine::GameObject* original, engine::GameObject* parentGo);

    /* RECYCLING */
    /// Deactivates `obj`, moves it under the pool's object and queues it under its name.
    void RecycleObj(engine::GameObject* obj);
    /// Recycles `obj` once more than `delay` seconds of game time have passed (checked every 0.1 s).
    void RecyclePool(float delay, engine::GameObject* obj);

    /* QUERIES */
    /// Number of live objects waiting under `name`.
    size_t WaitingCount(const std::string& name);
    /// Number of delayed recycles still pending.
    size_t PendingRecycleCount() const { return _lis_AwaitRecycle.size(); }

    /// Seconds between two sweeps of the delayed recycles.
    static constexpr double SweepInterval = 0.1;

  private:
    // The queue of `name` without the objects destroyed while they waited.
    std::deque<engine::Ref<engine::GameObject>>& LiveQueue(const std::string& name);
    engine::GameObject* Reuse(std::deque<engine::Ref<engine::GameObject>>& queue, engine::GameObject* parent);
    engine::GameObject* Make(const engine::GameObject& original, const std::string& name,
                             engine::GameObject* parent);
    void Sweep();

    std::map<std::string, std::deque<engine::Ref<engine::GameObject>>> _poolDic;
    // Pool name to template; a failed load is kept as a none entry (and reported missing from then on).
    std::map<std::string, engine::Ref<engine::GameObject>> _templates;
    std::vector<AwaitRecycle> _lis_AwaitRecycle;
    int _cancellation = 0;
    engine::TaskId sweepTask_ = 0;
};

}  // namespace game
