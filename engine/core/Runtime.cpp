/*
 * Runs the frame loop, owns the scenes and systems, and decides when objects and components get
 * their lifecycle calls. Step carries out queued scene operations first, then starts, updates and
 * drawing, and near its end the queued destruction. Activation changes go through
 * ActivationChanged into Wake or Sleep, which enable or disable components and so fill or clear
 * their slots in the behaviour list that the update phases walk. Callbacks may destroy objects, so
 * the lifecycle walks hold ids and look objects up again with Object::Find. Destroy only marks and
 * queues, whereas DestroyImmediate tears down and frees.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
// One pointer per thread. Each Runtime remembers the value it replaced, so nested runtimes must be
// destroyed newest first for the chain to unwind.
thread_local Runtime* g_current = nullptr;

// Ids of a subtree in pre-order, parent first.
void CollectSubtree(GameObject* go, std::vector<ObjectId>& out) {
    out.push_back(go->Id());
    for (size_t i = 0; i < go->ChildCount(); ++i)
        CollectSubtree(go->Child(i), out);
}
}  // namespace

// The persistent scene takes handle 0 and the others count up from 1. It is kept outside scenes_,
// which is why a Single load, which empties scenes_, leaves it alone.
Runtime::Runtime() : persistent_(std::make_unique<Scene>(PersistentSceneName, 0)) {
    previous_ = g_current;
    g_current = this;
    persistent_->loaded_ = true;
    clock_.SetDateFromSystem();
}

Runtime::~Runtime() {
    // Runs before g_current is restored, so OnDestroy callbacks that ask for Current() can still
    // reach this runtime.
    Shutdown();
    g_current = previous_;
}

Runtime* Runtime::Current() {
    return g_current;
}

void Runtime::Shutdown() {
    // Makes a second call do nothing, as when the destructor follows an explicit Shutdown().
    if (shuttingDown_) return;
    shuttingDown_ = true;
    while (!scenes_.empty())
        DoUnload(scenes_.back().get());
    // The count is read again each time because an OnDestroy callback can change the root list.
    while (persistent_->RootCount() > 0)
        DestroyImmediate(persistent_->Root(persistent_->RootCount() - 1));
    // Cleared after the objects are gone, so work that their OnDestroy callbacks scheduled or
    // queued is dropped instead of run.
    scheduler_.Clear();
    sceneOps_.clear();
    // Systems go last, newest first: they may hold engine resources the scenes used.
    while (!systems_.empty())
        systems_.pop_back();
    behaviours_.clear();
    pendingStarts_.clear();
    destroyQueue_.clear();
    activeScene_ = nullptr;
}

void Runtime::AddSystemOwned(std::unique_ptr<System> s) {
    systems_.push_back(std::move(s));
    // Ascending Order() is the call order in each phase of Step. The sort is stable, so systems of
    // equal order keep the order in which they were added. Shutdown pops from the back and so
    // destroys the highest order first.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

/* FRAME */

template <typename F>
void Runtime::ForEachBehaviour(F&& f) {
    // Components listed during the loop are appended; they have not started, so they are skipped anyway.
    const size_t count = behaviours_.size();
    // Walks by index because a callback may append to the vector and reallocate it. Components
    // unlisted meanwhile leave a nullptr instead of shifting the others, so none is skipped or
    // called twice.
    for (size_t i = 0; i < count; ++i) {
        Component* c = behaviours_[i];
        // Destroy() sets the destroying mark at once, so a component stops getting updates in the
        // middle of a phase although it is freed later.
        if (c == nullptr || !c->started_ || c->IsDestroying()) continue;
        f(c);
    }
}

void Runtime::Step(double unscaledSeconds) {
    Runtime* outer = g_current;
    // Callbacks must see this runtime as the current one even if another was constructed later on
    // this thread. The outer value is put back at the end.
    g_current = this;
    clock_.BeginFrame(unscaledSeconds);
    // Comes before RunStarts so that components of a scene loaded now get Start, and then their
    // first Update, in this same frame.
    ProcessSceneOps();
    RunStarts();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->ProcessInput();
    RunFixedSteps();
    ForEachBehaviour([](Component* c) { c->Update(); });
    scheduler_.Tick();
    const float dt = clock_.DeltaTime();
    const float udt = clock_.UnscaledDeltaTime();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->Animate(dt, udt);
    ForEachBehaviour([](Component* c) { c->LateUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->Render();
    // Runs after Render, so objects destroyed during this frame still exist while the systems
    // draw.
    ProcessDestroyQueue();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->EndFrame();
    // Compaction moves entries, so it waits until the update phases of this frame have finished
    // walking the list.
    CompactBehaviours();
    g_current = outer;
}

void Runtime::StepFrames(int frames, double unscaledSeconds) {
    for (int i = 0; i < frames; ++i)
        Step(unscaledSeconds);
}

void Runtime::RunStarts() {
    if (pendingStarts_.empty()) return;
    std::vector<ObjectId> due;
    // Swapping the queue out first means that components enabled by a Start callback wait for the
    // next frame instead of extending this loop.
    due.swap(pendingStarts_);
    for (ObjectId id : due) {
        auto* c = dynamic_cast<Component*>(Object::Find(id));
        if (c == nullptr || c->started_ || !c->pendingStart_) continue;
        // Cleared even when Start is not called below; otherwise EnableComponent would believe the
        // component is still queued and never queue it again.
        c->pendingStart_ = false;
        if (!c->enableCalled_ || c->IsDestroying()) continue;  // queued again when next enabled
        // Set before the call, so Start cannot be repeated if the callback disables and re-enables
        // its own component.
        c->started_ = true;
        c->Start();
    }
}

void Runtime::RunFixedSteps() {
    const float fdt = clock_.FixedDeltaTime();
    fixedAccumulator_ += clock_.DeltaTime();
    int steps = 0;
    // The small tolerance lets a step run when rounding has left the accumulator a hair below fdt.
    while (fixedAccumulator_ >= fdt - 1e-7 && steps < MaxFixedStepsPerFrame) {
        inFixedStep_ = true;
        clock_.SetInFixedStep(true);
        ForEachBehaviour([](Component* c) { c->FixedUpdate(); });
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->FixedStep(fdt);
        // Advanced after the callbacks, so during a step FixedTime() still gives the time at which
        // that step began.
        clock_.SetFixedTime(clock_.FixedTime() + fdt);
        clock_.SetInFixedStep(false);
        inFixedStep_ = false;
        fixedAccumulator_ -= fdt;
        ++steps;
    }
    // A frame longer than the step budget drops the rest rather than spiralling.
    if (steps == MaxFixedStepsPerFrame && fixedAccumulator_ > fdt) fixedAccumulator_ = 0;
}

// Closes the gaps left by UnlistBehaviour and keeps the relative order. It runs once there are 64
// holes or they make up at least a quarter of the list: with 10 entries, 2 holes are left (8 < 10)
// and 3 are compacted (12 >= 10).
void Runtime::CompactBehaviours() {
    if (behaviourHoles_ < 64 && behaviourHoles_ * 4 < behaviours_.size()) return;
    size_t w = 0;
    for (size_t r = 0; r < behaviours_.size(); ++r) {
        Component* c = behaviours_[r];
        if (c == nullptr) continue;
        // The stored index must follow the move, or UnlistBehaviour would later clear another
        // component's slot.
        c->behaviourIndex_ = static_cast<int>(w);
        behaviours_[w++] = c;
    }
    behaviours_.resize(w);
    behaviourHoles_ = 0;
}

// An index of -1 means not listed. A component that is disabled and enabled again goes to the end,
// so its place in the update order can change.
void Runtime::ListBehaviour(Component* c) {
    if (c->behaviourIndex_ >= 0) return;
    c->behaviourIndex_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(c);
}

void Runtime::UnlistBehaviour(Component* c) {
    if (c->behaviourIndex_ < 0) return;
    behaviours_[static_cast<size_t>(c->behaviourIndex_)] = nullptr;
    c->behaviourIndex_ = -1;
    ++behaviourHoles_;
}

/* LIFECYCLE */

void Runtime::EnableComponent(Component* c) {
    // This flag pairs OnEnable with OnDisable: neither is called twice in a row for the same
    // component. It is set before the callback so that OnEnable may disable its own component.
    if (c->enableCalled_) return;
    c->enableCalled_ = true;
    ListBehaviour(c);
    // Start is queued once. If the component is disabled and enabled again before its turn,
    // pendingStart_ is still true and no duplicate id is added.
    if (!c->started_ && !c->pendingStart_) {
        c->pendingStart_ = true;
        pendingStarts_.push_back(c->Id());
    }
    c->OnEnable();
}

void Runtime::DisableComponent(Component* c) {
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    UnlistBehaviour(c);
    c->OnDisable();
}

void Runtime::OnComponentAttached(Component* c) {
    GameObject* go = c->owner_;
    // On an inactive object nothing happens yet; Wake calls Awake when the object first becomes
    // active.
    if (!go->activeInHierarchy_) return;
    const ObjectId id = c->Id();
    c->awoken_ = true;
    c->Awake();
    // Awake may have destroyed the component, so the pointer is fetched again by id before it is
    // touched.
    c = dynamic_cast<Component*>(Object::Find(id));
    if (c && c->enabled_ && !c->tornDown_ && c->owner_->activeInHierarchy_) EnableComponent(c);
}

void Runtime::OnComponentEnabledChanged(Component* c) {
    if (c->tornDown_) return;
    if (c->enabled_) {
        // Without the awoken_ test, a component switched on from a sibling's Awake would get
        // OnEnable before its own Awake. Wake enables it when its turn comes.
        if (c->owner_->activeInHierarchy_ && c->awoken_) EnableComponent(c);
    } else {
        DisableComponent(c);
    }
}

// Compares the state an object should have with the one it has, so calling it without a real
// change does nothing. A detached hierarchy has no scene and therefore stays asleep, whatever its
// own active flag says.
void Runtime::ActivationChanged(GameObject* go) {
    const bool should = go->scene_ != nullptr && !go->tornDown_ && go->activeSelf_ &&
                        (go->parent_ == nullptr || go->parent_->activeInHierarchy_);
    if (should && !go->activeInHierarchy_) {
        Wake(go);
    } else if (!should && go->activeInHierarchy_) {
        Sleep(go);
    }
}

void Runtime::Wake(GameObject* root) {
    // Flags first for the whole subtree, so every Awake sees a consistent hierarchy; then the calls.
    std::vector<ObjectId> woken;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // Stops at objects switched off themselves, and their children are not pushed, so a whole
        // inactive branch stays asleep.
        if (!g->activeSelf_ || g->activeInHierarchy_ || g->tornDown_) continue;
        g->activeInHierarchy_ = true;
        woken.push_back(g->Id());
        // Pushed in reverse so that they pop in child order, which makes the Awake order parent
        // first, then children from first to last.
        for (size_t i = g->children_.size(); i-- > 0;)
            stack.push_back(g->children_[i].get());
    }
    for (ObjectId id : woken) {
        for (size_t i = 0;; ++i) {
            auto* g = dynamic_cast<GameObject*>(Object::Find(id));
            // Checked on every turn because a callback may destroy or deactivate this object or
            // add components to it. Added ones are reached too, but awoken_ and enableCalled_ keep
            // them from being called twice.
            if (g == nullptr || !g->activeInHierarchy_ || i >= g->components_.size()) break;
            Component* c = g->components_[i].get();
            if (c->tornDown_) continue;
            const ObjectId cid = c->Id();
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
                c = dynamic_cast<Component*>(Object::Find(cid));
                if (c == nullptr || c->tornDown_) continue;
            }
            if (c->enabled_ && c->owner_->activeInHierarchy_) EnableComponent(c);
        }
    }
}

// The counterpart of Wake: flags are cleared for the whole subtree before the first OnDisable, so
// no callback sees a half-deactivated hierarchy. Start and Awake state is kept, so waking again
// brings OnEnable but no second Awake.
void Runtime::Sleep(GameObject* root) {
    std::vector<ObjectId> slept;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (!g->activeInHierarchy_) continue;
        g->activeInHierarchy_ = false;
        slept.push_back(g->Id());
        for (size_t i = g->children_.size(); i-- > 0;)
            stack.push_back(g->children_[i].get());
    }
    for (ObjectId id : slept) {
        for (size_t i = 0;; ++i) {
            auto* g = dynamic_cast<GameObject*>(Object::Find(id));
            if (g == nullptr || i >= g->components_.size()) break;
            Component* c = g->components_[i].get();
            if (c->enableCalled_) DisableComponent(c);
        }
    }
}

/* OBJECTS */

std::unique_ptr<GameObject> Runtime::CreateDetached(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

GameObject* Runtime::CreateObject(std::string name, GameObject* parent, Scene* scene) {
    return Adopt(CreateDetached(std::move(name)), scene, parent);
}

// Takes ownership of the hierarchy. With a parent, the scene argument is ignored. If the parent is
// already torn down, the hierarchy is freed and nullptr returned.
GameObject* Runtime::Adopt(std::unique_ptr<GameObject> root, Scene* scene, GameObject* parent) {
    if (!root) return nullptr;
    GameObject* raw = root.get();
    if (parent) {
        if (parent->tornDown_) {
            Log::Warning("Adopt: parent '" + parent->Name() + "' is being destroyed");
            return nullptr;
        }
        return parent->AdoptChild(std::move(root));
    }
    // During a Single load activeScene_ is null while the content is built, so a scene source has
    // to pass its scene explicitly; otherwise an extra "Untitled" scene is created here.
    if (scene == nullptr) scene = activeScene_;
    if (scene == nullptr) {
        scene = CreateScene("Untitled");
        activeScene_ = scene;
    }
    scene->AddRoot(std::move(root));
    // Objects of a scene under construction stay asleep; DoLoad wakes its roots once the source
    // has returned.
    if (scene != buildingScene_) ActivationChanged(raw);
    return raw;
}

namespace {
class IdRemap : public RefRemap {
  public:
    std::unordered_map<ObjectId, ObjectId> map;
    ObjectId Map(ObjectId id) const override {
        auto it = map.find(id);
        // Ids outside the copied hierarchy map to themselves, so a clone keeps pointing at the
        // same outside objects as the original. The same goes for components that were skipped as
        // unregistered.
        return it == map.end() ? id : it->second;
    }
};

// First pass of cloning: builds the objects and components, records old id to new id, and collects
// component pairs. Fields are left for CloneDetached, because a reference may point at an object
// later in the tree whose copy does not exist yet.
std::unique_ptr<GameObject> CloneTree(Runtime& rt, const GameObject& src, IdRemap& remap,
                                      std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto dst = rt.CreateDetached(src.Name());
    dst->SetTag(src.Tag());
    dst->SetLayer(src.Layer());
    dst->SetActive(src.ActiveSelf());
    dst->transform().SetLocalPosition(src.transform().LocalPosition());
    dst->transform().SetLocalRotation(src.transform().LocalRotation());
    dst->transform().SetLocalScale(src.transform().LocalScale());
    remap.map[src.Id()] = dst->Id();
    for (const auto& c : src.Components()) {
        const TypeInfo* t = TypeRegistry::Get().TypeOf(*c);
        if (t == nullptr || !t->create) {
            Log::Warning("Instantiate: component " + c->TypeName() + " on '" + src.Name() +
                         "' is not registered and is not copied");
            continue;
        }
        Component* raw = dst->AddComponent(t->create());
        raw->SetEnabled(c->Enabled());
        remap.map[c->Id()] = raw->Id();
        pairs.emplace_back(c.get(), raw);
    }
    for (size_t i = 0; i < src.ChildCount(); ++i)
        dst->AdoptChild(CloneTree(rt, *src.Child(i), remap, pairs));
    return dst;
}
}  // namespace

std::unique_ptr<GameObject> Runtime::CloneDetached(const GameObject& original) {
    IdRemap remap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto root = CloneTree(*this, original, remap, pairs);
    for (auto& [src, dst] : pairs) {
        // Not null here: CloneTree adds a pair only for components whose type is registered.
        const TypeInfo* t = TypeRegistry::Get().TypeOf(*src);
        for (const FieldInfo* f : t->AllFields())
            f->copy(*src, *dst, remap);
    }
    return root;
}

GameObject* Runtime::Instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays,
                                 const std::string* name) {
    const Vec3 worldPos = original.transform().Position();
    const Quat worldRot = original.transform().Rotation();
    auto clone = CloneDetached(original);
    clone->SetName(name ? *name : original.Name() + "(Clone)");
    // A copy placed at the root loses the influence of the original's parent, so the world
    // position and rotation become its local ones. Scale keeps its local value.
    if (parent == nullptr && original.Parent() != nullptr) {
        clone->transform().SetLocalPosition(worldPos);
        clone->transform().SetLocalRotation(worldRot);
    }
    if (parent && worldPositionStays) {
        // Converts the world pose into the new parent's space. With an unrotated, unscaled parent
        // at (10, 0, 0) and an original at (12, 0, 0), the clone gets local position (2, 0, 0).
        // Without worldPositionStays the copied local values are kept as they are.
        clone->transform().SetLocalPosition(parent->transform().InverseTransformPoint(worldPos));
        clone->transform().SetLocalRotation(glm::inverse(parent->transform().Rotation()) * worldRot);
    }
    // The null scene means that a clone without a parent goes to the active scene, even when the
    // original lives in another one.
    return Adopt(std::move(clone), nullptr, parent);
}

void Runtime::Destroy(Object* object) {
    // A repeated request is ignored, and so is one for a child whose ancestor is already marked,
    // since it goes down with that ancestor.
    if (object == nullptr || object->destroying_) return;
    object->destroying_ = true;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // Everything below reads as dying too.
        std::vector<GameObject*> stack{go};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->destroying_ = true;
            for (auto& c : g->components_)
                c->destroying_ = true;
            for (auto& ch : g->children_)
                stack.push_back(ch.get());
        }
    }
    // An id is queued instead of a pointer because the object may be gone by the end of the frame;
    // the lookup then finds nothing.
    destroyQueue_.push_back(object->Id());
}

void Runtime::ProcessDestroyQueue() {
    // OnDestroy may ask for more destruction; that is carried out in the same pass (bounded).
    for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
        std::vector<ObjectId> queue;
        // New requests land in the emptied member queue and form the next round. Whatever is left
        // after 16 rounds stays queued for the next frame.
        queue.swap(destroyQueue_);
        for (ObjectId id : queue) {
            if (Object* o = Object::Find(id)) DestroyImmediate(o);
        }
    }
}

// Ends a component's life without freeing it. OnDisable comes before OnDestroy, and OnDestroy is
// called only if Awake was. The mark is set first, so a nested request to destroy the component
// returns early.
void Runtime::TearDownComponent(Component* c) {
    if (c->tornDown_) return;
    c->tornDown_ = true;
    c->destroying_ = true;
    const ObjectId id = c->Id();
    DisableComponent(c);
    if (c->awoken_) c->OnDestroy();
    // Cancelled last, so that work scheduled under this id from OnDisable or OnDestroy is removed
    // as well.
    scheduler_.CancelAll(id);
}

void Runtime::TearDown(GameObject* root) {
    std::vector<ObjectId> ids;
    CollectSubtree(root, ids);
    for (ObjectId id : ids) {
        auto* g = static_cast<GameObject*>(Object::Find(id));
        // The whole subtree is marked before any callback, so Adopt refuses these objects as
        // parents and DestroyImmediate on one of them returns at once.
        g->tornDown_ = true;
        g->destroying_ = true;
    }
    // Gives the whole active subtree its OnDisable before the first OnDestroy of any object in it.
    if (root->activeInHierarchy_) Sleep(root);
    for (ObjectId id : ids) {
        auto* g = dynamic_cast<GameObject*>(Object::Find(id));
        if (g == nullptr) continue;
        for (size_t i = 0; i < g->components_.size(); ++i)
            TearDownComponent(g->components_[i].get());
        scheduler_.CancelAll(id);
    }
}

void Runtime::DestroyImmediate(Object* object) {
    if (object == nullptr) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->tornDown_) return;
        const ObjectId id = go->Id();
        TearDown(go);
        go = dynamic_cast<GameObject*>(Object::Find(id));
        if (go == nullptr) return;
        // Free the memory: ids are released by the destructors, so every Ref now reads as none.
        if (GameObject* parent = go->parent_) {
            auto& siblings = parent->children_;
            auto it = std::find_if(siblings.begin(), siblings.end(), [go](auto& p) { return p.get() == go; });
            if (it != siblings.end()) {
                // Moved out and erased first, so the destructors run at the end of this block,
                // when the parent's list no longer contains the object. The children are owned by
                // it and are freed with it.
                std::unique_ptr<GameObject> dying = std::move(*it);
                siblings.erase(it);
            }
        } else if (go->scene_) {
            std::unique_ptr<GameObject> dying = go->scene_->TakeRoot(go);
        } else {
            Log::Warning("DestroyImmediate: '" + go->Name() + "' is detached and owned by its creator");
        }
        return;
    }
    if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->tornDown_) return;
        const ObjectId id = c->Id();
        TearDownComponent(c);
        c = dynamic_cast<Component*>(Object::Find(id));
        if (c == nullptr) return;
        auto& list = c->owner_->components_;
        auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
        if (it != list.end()) {
            std::unique_ptr<Component> dying = std::move(*it);
            list.erase(it);
        }
    }
}

void Runtime::DontDestroyOnLoad(GameObject* go) {
    if (go == nullptr) return;
    // A child cannot move alone, so the climb to the root takes the entire hierarchy along.
    // Detached hierarchies and those already persistent are left as they are.
    while (go->parent_)
        go = go->parent_;
    if (go->scene_ == nullptr || go->scene_ == persistent_.get()) return;
    std::unique_ptr<GameObject> owned = go->scene_->TakeRoot(go);
    if (owned) persistent_->AddRoot(std::move(owned));
}

// The stack holds raw pointers and scenes_ is walked directly, so fn must not free objects or load
// or unload scenes. Children are read after fn returns, so ones it adds to the visited object are
// visited too.
void Runtime::ForEachObject(const std::function<bool(GameObject&)>& fn, bool includeInactive) const {
    std::vector<GameObject*> stack;
    auto visitScene = [&](const Scene& s) {
        for (size_t r = s.RootCount(); r-- > 0;)
            stack.push_back(s.Root(r));
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            // Skipping an inactive object skips everything below it, which cannot be active
            // either.
            if (!includeInactive && !g->ActiveInHierarchy()) continue;
            if (!fn(*g)) return false;
            for (size_t i = g->ChildCount(); i-- > 0;)
                stack.push_back(g->Child(i));
        }
        return true;
    };
    for (const auto& s : scenes_) {
        if (!visitScene(*s)) return;
    }
    visitScene(*persistent_);
}

GameObject* Runtime::Find(std::string_view name) const {
    GameObject* found = nullptr;
    ForEachObject(
        [&](GameObject& g) {
            if (g.Name() == name) found = &g;
            return found == nullptr;
        },
        false);
    return found;
}

std::vector<GameObject*> Runtime::FindAllByName(std::string_view name, bool includeInactive) const {
    std::vector<GameObject*> out;
    ForEachObject(
        [&](GameObject& g) {
            if (g.Name() == name) out.push_back(&g);
            return true;
        },
        includeInactive);
    return out;
}

// Tries three readings in turn, and the first match wins. For "Level/Truck/Wheel", first is
// "Level" and rest is "Truck/Wheel": a scene called Level is tried, then a root called Level, then
// an object of that name anywhere.
GameObject* Runtime::FindByPath(std::string_view path) const {
    if (path.empty()) return nullptr;
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // 1. "Scene/Root/Child".
    if (!rest.empty()) {
        if (Scene* s = FindScene(first)) {
            if (GameObject* g = s->FindPath(rest)) return g;
        }
    }
    // 2. A path from a root of any loaded scene.
    for (Scene* s : Scenes()) {
        if (GameObject* g = s->FindPath(path)) return g;
    }
    // 3. A uniquely named object, then the rest of the path below it. When several share the name (the
    //    truck models of every level, say) the one active in the hierarchy counts, if only one is.
    auto named = FindAllByName(first, true);
    // A single match counts even when inactive; only ties are filtered. Three objects with one
    // active give that one, while two active ones remain ambiguous and give nullptr.
    if (named.size() > 1) {
        std::erase_if(named, [](const GameObject* g) { return !g->ActiveInHierarchy(); });
    }
    if (named.size() != 1) return nullptr;
    return rest.empty() ? named.front() : named.front()->FindChild(rest);
}

GameObject* Runtime::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObject(
        [&](GameObject& g) {
            if (g.CompareTag(tag)) found = &g;
            return found == nullptr;
        },
        false);
    return found;
}

std::vector<GameObject*> Runtime::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachObject(
        [&](GameObject& g) {
            if (g.CompareTag(tag)) out.push_back(&g);
            return true;
        },
        false);
    return out;
}

/* SCENES */

Scene* Runtime::CreateScene(const std::string& name) {
    // Neither sceneLoaded is raised nor the active scene changed here; Adopt sets it itself when
    // it creates the default scene.
    scenes_.push_back(std::make_unique<Scene>(name, nextSceneHandle_++));
    scenes_.back()->loaded_ = true;
    return scenes_.back().get();
}

bool Runtime::SetActiveScene(Scene* scene) {
    // The loaded_ test also turns away a scene that is still being built.
    if (scene == nullptr || scene == persistent_.get() || !scene->loaded_) return false;
    activeScene_ = scene;
    return true;
}

Scene* Runtime::FindScene(std::string_view name) const {
    // With duplicate names the scene loaded first is returned, and the persistent scene is
    // considered last.
    for (const auto& s : scenes_) {
        if (s->Name() == name) return s.get();
    }
    if (name == persistent_->Name()) return persistent_.get();
    return nullptr;
}

std::vector<Scene*> Runtime::Scenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_)
        out.push_back(s.get());
    out.push_back(persistent_.get());
    return out;
}

std::shared_ptr<AsyncOperation> Runtime::LoadScene(const std::string& name, LoadMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    op->mode = mode;
    // With no stages left, the load runs in the next ProcessSceneOps pass, or still in the current
    // one if it is queued from a callback of that pass.
    sceneOps_.push_back({op, 0});
    return op;
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(const std::string& name, LoadMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    op->mode = mode;
    // Starts with one stage left. Once it is at the front, one frame only lowers that to 0 and
    // sets progress to 0.9, and the next frame performs the load. Operations queued behind it
    // wait.
    sceneOps_.push_back({op, 1});
    return op;
}

std::shared_ptr<AsyncOperation> Runtime::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    // The name is looked up when the operation runs, so an unload may be queued right behind the
    // load of the same scene.
    op->sceneName = name;
    op->unload = true;
    sceneOps_.push_back({op, 0});
    return op;
}

void Runtime::ProcessSceneOps() {
    // The front operation advances one stage a frame; operations with no stages left run back to back.
    while (!sceneOps_.empty()) {
        SceneOp& front = sceneOps_.front();
        if (front.framesLeft > 0) {
            --front.framesLeft;
            front.op->progress = 0.9f;
            return;
        }
        std::shared_ptr<AsyncOperation> op = front.op;
        // Popped before running, since callbacks may queue more operations. The shared pointer
        // copied above keeps this one alive.
        sceneOps_.pop_front();
        if (op->unload) {
            Scene* s = FindScene(op->sceneName);
            if (s && s != persistent_.get()) {
                DoUnload(s);
            } else {
                op->failed = true;
                Log::Error("cannot unload scene '" + op->sceneName + "': not loaded");
            }
        } else {
            op->failed = !DoLoad(*op);
        }
        op->progress = 1;
        // Set on failure too, so code that waits for completion must check failed as well.
        op->isDone = true;
        op->completed.Raise();
    }
}

Scene* Runtime::LoadSceneNow(const std::string& name, LoadMode mode) {
    AsyncOperation op;
    op.sceneName = name;
    op.mode = mode;
    if (!DoLoad(op)) return nullptr;
    // Searched newest first because an additive load may share its name with an older scene. The
    // result is nullptr if the scene was unloaded again while it woke.
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
        if ((*it)->Name() == name) return it->get();
    }
    return nullptr;
}

bool Runtime::DoLoad(AsyncOperation& op) {
    if (!sceneSource_) {
        Log::Error("cannot load scene '" + op.sceneName + "': no scene source");
        return false;
    }
    if (op.mode == LoadMode::Single) {
        // The old scenes go before the source is asked, so a failed Single load does not bring
        // them back.
        while (!scenes_.empty())
            DoUnload(scenes_.back().get());
        activeScene_ = nullptr;
    }
    scenes_.push_back(std::make_unique<Scene>(op.sceneName, nextSceneHandle_++));
    Scene* scene = scenes_.back().get();
    // The whole scene is built (fields and references set) before the first Awake.
    Scene* outerBuilding = buildingScene_;
    buildingScene_ = scene;
    const bool ok = sceneSource_(*this, *scene, op.sceneName);
    buildingScene_ = outerBuilding;
    if (!ok) {
        Log::Error("scene '" + op.sceneName + "' could not be loaded");
        DoUnload(scene);
        return false;
    }
    scene->loaded_ = true;
    if (op.mode == LoadMode::Single || activeScene_ == nullptr) activeScene_ = scene;
    // The handle is kept because the scene pointer may dangle after the Awake calls, and names
    // need not be unique.
    const int handle = scene->Handle();
    // A root may move itself to the persistent scene (or destroy others) while it wakes: walk a snapshot.
    std::vector<ObjectId> roots;
    for (size_t i = 0; i < scene->RootCount(); ++i)
        roots.push_back(scene->Root(i)->Id());
    for (ObjectId id : roots) {
        if (auto* root = dynamic_cast<GameObject*>(Object::Find(id))) ActivationChanged(root);
    }
    // Awake may have unloaded the scene again; look it up before announcing it.
    for (const auto& s : scenes_) {
        if (s->Handle() == handle) {
            sceneLoaded.Raise(*s, op.mode);
            break;
        }
    }
    return true;
}

void Runtime::DoUnload(Scene* scene) {
    while (scene->RootCount() > 0)
        DestroyImmediate(scene->Root(scene->RootCount() - 1));
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](auto& p) { return p.get() == scene; });
    if (it == scenes_.end()) return;
    // Keeps the scene alive until the handlers of sceneUnloaded have run, although FindScene and
    // Scenes() no longer return it by then.
    std::unique_ptr<Scene> dying = std::move(*it);
    scenes_.erase(it);
    dying->loaded_ = false;
    // Falls back to the oldest scene still loaded, or to none when this was the last.
    if (activeScene_ == scene) activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
    sceneUnloaded.Raise(*dying);
}

}  // namespace engine
