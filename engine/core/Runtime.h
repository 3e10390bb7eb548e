#pragma once
// The running game: scenes, the frame, the clock, the scheduler and the engine's systems.
//
// Frame order (Step):
//   1. the clock advances; queued scene loads and unloads of this frame are carried out;
//   2. Start of every component that is due to start;
//   3. input: systems' ProcessInput. The loop has fed this frame's input to engine::Input before Step
//      (window events, the script console's keys, stick and taps); here the screen interface routes the
//      pointer: button clicks, pointer down, up and drag events, the floating joystick's touch, and the
//      over-interface flag. Keys, gamepads and the virtual stick are read from Input as they stand, so
//      from here to the end of the frame every phase sees one and the same input;
//   4. fixed steps while the accumulated game time allows (at most MaxFixedStepsPerFrame): FixedUpdate of
//      every component, then each system's FixedStep (physics and its trigger and collision callbacks);
//   5. Update; 6. the scheduler (delayed calls, routines); 7. systems' Animate (tweens, animators);
//   8. LateUpdate; 9. systems' Render (drawing only: no input is routed there);
//  10. end-of-frame destruction: every object whose Destroy() was requested this frame;
//  11. systems' EndFrame (the preference store commits).
// There is one current runtime per thread (Current()); constructing a Runtime makes it current.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/CoreFwd.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"

namespace engine {

enum class LoadMode { Single, Additive };

/// Progress of a queued scene load or unload.
struct AsyncOperation {
    std::string sceneName;
    LoadMode mode = LoadMode::Single;
    bool unload = false;
    float progress = 0;
    bool isDone = false;
    bool failed = false;
    /// Raised once when the operation has finished (successfully or not).
    Event<> completed;
};

class Runtime {
  public:
    static constexpr int MaxFixedStepsPerFrame = 8;
    static constexpr const char* PersistentSceneName = "DontDestroyOnLoad";

    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The runtime of this thread, or nullptr.
    static Runtime* Current();

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Scheduler& scheduler() { return scheduler_; }

    /* FRAME */
    /// Runs one frame that lasted `unscaledSeconds` of real time.
    void Step(double unscaledSeconds);
    /// Runs `frames` frames of `unscaledSeconds` each.
    void StepFrames(int frames, double unscaledSeconds = 1.0 / 60.0);
    /// Adds a system; the runtime owns it. Systems are destroyed after every scene.
    template <typename T, typename... A>
    T* AddSystem(A&&... args) {
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = s.get();
        AddSystemOwned(std::move(s));
        return raw;
    }
    template <typename T>
    T* GetSystem() const {
        for (const auto& s : systems_) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }
    /// True while inside a fixed step.
    bool InFixedStep() const { return inFixedStep_; }
    /// Asks the loop to end the run once the current frame has finished (the game quits); asking again
    /// changes nothing.
    void RequestQuit() { quitRequested_ = true; }
    /// True once RequestQuit() was called.
    bool QuitRequested() const { return quitRequested_; }

    /* OBJECTS */
    /// Creates an active object at the root of `scene` (default: the active scene) or under `parent`.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr, Scene* scene = nullptr);
    /// Creates an object that belongs to no scene and is not live (no lifecycle calls) until Adopt().
    std::unique_ptr<GameObject> CreateDetached(std::string name);
    /// Makes a detached hierarchy live: at the root of `scene` or under `parent`, then wakes it.
    GameObject* Adopt(std::unique_ptr<GameObject> root, Scene* scene = nullptr, GameObject* parent = nullptr);
    /// Clones `original` with its components' registered fields; references inside the copied hierarchy
    /// point at the copies. The clone is named like the original with "(Clone)" unless `name` is given.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr,
                            bool worldPositionStays = false, const std::string* name = nullptr);
    /// Clones into a detached hierarchy (for prefab templates and pools).
    std::unique_ptr<GameObject> CloneDetached(const GameObject& original);
    /// Destroys a scene object (with its children) or a component at the end of the frame.
    void Destroy(Object* object);
    /// Destroys at once. Do not destroy the object whose callback is running; Destroy() is for that.
    void DestroyImmediate(Object* object);
    /// Moves a root object (or the root of its hierarchy) to the scene that survives scene changes.
    void DontDestroyOnLoad(GameObject* go);

    /// First active object with this name in any loaded scene.
    GameObject* Find(std::string_view name) const;
    /// An object by path: "Scene/Root/Child", "Root/Child" (a root in any scene), "Unique/Child" (starting
    /// at a uniquely named object anywhere), or a unique object name. Inactive objects included; of several
    /// objects with the first segment's name, the only one active in the hierarchy is taken.
    GameObject* FindByPath(std::string_view path) const;
    /// Every object with this exact name (inactive ones when asked).
    std::vector<GameObject*> FindAllByName(std::string_view name, bool includeInactive = true) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    /// Visits every object of every loaded scene, depth first; stops when `fn` returns false.
    void ForEachObject(const std::function<bool(GameObject&)>& fn, bool includeInactive = true) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObject(
            [&](GameObject& go) {
                if (!includeInactive && !go.ActiveInHierarchy()) return true;
                found = go.GetComponent<T>();
                return found == nullptr;
            },
            includeInactive);
        return found;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObject(
            [&](GameObject& go) {
                if (!includeInactive && !go.ActiveInHierarchy()) return true;
                for (T* t : go.GetComponents<T>())
                    out.push_back(t);
                return true;
            },
            includeInactive);
        return out;
    }

    /* SCENES */
    /// Source of scene content: fills `scene` (detached objects adopted by the callee) from data named
    /// `name`; false when there is no such scene.
    using SceneSource = std::function<bool(Runtime&, Scene&, const std::string& name)>;
    void SetSceneSource(SceneSource source) { sceneSource_ = std::move(source); }
    /// Queues a load at the start of the next frame (as a game would: never in the middle of a callback).
    std::shared_ptr<AsyncOperation> LoadScene(const std::string& name, LoadMode mode = LoadMode::Single);
    /// The same, spread over frames: the scene is read one frame and woken the next.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadMode mode = LoadMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    /// Loads at once; for start-up and tests, never from a component of a scene that the load replaces.
    Scene* LoadSceneNow(const std::string& name, LoadMode mode = LoadMode::Single);
    /// Creates an empty loaded scene.
    Scene* CreateScene(const std::string& name);
    Scene* ActiveScene() const { return activeScene_; }
    bool SetActiveScene(Scene* scene);
    Scene* FindScene(std::string_view name) const;
    Scene& PersistentScene() { return *persistent_; }
    /// Loaded scenes in load order, the persistent scene last.
    std::vector<Scene*> Scenes() const;
    bool IsLoadingScenes() const { return !sceneOps_.empty(); }

    Event<Scene&, LoadMode> sceneLoaded;
    Event<Scene&> sceneUnloaded;

    /// Destroys every scene and object (also done by the destructor).
    void Shutdown();

    // Called by GameObject and Component; not for game code.
    void OnComponentAttached(Component* c);
    void OnComponentEnabledChanged(Component* c);
    void ActivationChanged(GameObject* go);

  private:
    struct SceneOp {
        std::shared_ptr<AsyncOperation> op;
        int framesLeft;
    };

    void AddSystemOwned(std::unique_ptr<System> s);
    void RunStarts();
    void RunFixedSteps();
    void ProcessSceneOps();
    void ProcessDestroyQueue();
    bool DoLoad(AsyncOperation& op);
    void DoUnload(Scene* scene);
    void Wake(GameObject* go);
    void Sleep(GameObject* go);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void TearDown(GameObject* go);
    void TearDownComponent(Component* c);
    void ListBehaviour(Component* c);
    void UnlistBehaviour(Component* c);
    void CompactBehaviours();
    template <typename F>
    void ForEachBehaviour(F&& f);

    Clock clock_;
    Scheduler scheduler_{clock_};
    std::vector<std::unique_ptr<System>> systems_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* activeScene_ = nullptr;
    Scene* buildingScene_ = nullptr;  // a scene being filled: adopting into it does not wake objects yet
    int nextSceneHandle_ = 1;
    SceneSource sceneSource_;
    std::deque<SceneOp> sceneOps_;
    std::vector<Component*> behaviours_;  // enabled components of active objects; nullptr holes
    size_t behaviourHoles_ = 0;
    std::vector<ObjectId> pendingStarts_;
    std::vector<ObjectId> destroyQueue_;
    double fixedAccumulator_ = 0;
    bool inFixedStep_ = false;
    bool shuttingDown_ = false;
    bool quitRequested_ = false;
    Runtime* previous_ = nullptr;
};

}  // namespace engine
