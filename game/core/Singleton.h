#pragma once
// Base of the manager components (GameManager, PoolManager, PublisherSdkManager, ...): Instance() finds the
// manager in the loaded scenes, or makes one on an object of its own that survives scene changes.
//
// Once the run's instance of T has been destroyed (a manager placed in a scene dies with its scene; every
// manager dies when the game shuts down), Instance() returns none for the rest of the run, so code running
// during teardown never brings a manager back to life. The bookkeeping belongs to the runtime (see
// SingletonRunState): a new runtime starts with no managers.

#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "game/core/SingletonRunState.h"

namespace game {

template <typename T>
class Singleton : public engine::Component {
  public:
    /// The manager of type T, found or made on first use; none without a runtime or once it was destroyed.
    static T* Instance() {
        engine::Runtime* rt = engine::Runtime::Current();
        if (rt == nullptr) return nullptr;
        // Main thread only; the lock just keeps the lazy creation whole.
        std::lock_guard<std::recursive_mutex> guard(_lock);
        SingletonRunState& state = SingletonRunState::Of(*rt);
        const engine::ObjectId known = state.InstanceOf(typeid(T));
        if (known) return engine::Ref<T>::FromId(known).Get();  // none once destroyed: the run is quitting

        T* found = rt->FindObjectOfType<T>();
        if (found == nullptr) {
            engine::GameObject* go =
                rt->CreateObject("(singleton) " + SingletonRunState::TypeName(typeid(T)));
            found = go->AddComponent<T>();
            rt->DontDestroyOnLoad(go);
        }
        state.SetInstance(typeid(T), found->Id());
        return found;
    }

    /// True once the run's instance of T has been destroyed: Instance() returns none from then on.
    static bool IsApplicationQuitting() {
        engine::Runtime* rt = engine::Runtime::Current();
        if (rt == nullptr) return true;
        const engine::ObjectId known = SingletonRunState::Of(*rt).InstanceOf(typeid(T));
        return known && engine::Ref<T>::FromId(known).Get() == nullptr;
    }

  private:
    // Recursive: T::Awake (run inside AddComponent below) may itself ask for Instance().
    static inline std::recursive_mutex _lock;
};

}  // namespace game
