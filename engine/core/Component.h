#pragma once
// A behaviour attached to a scene object.
//
// Lifecycle contract (all calls on the main thread, never on a destroyed component):
//  - Awake: once, when the component's object is first active in the hierarchy (at creation, at scene
//    load, at instantiation, or at the first SetActive(true) of an object created inactive), whether or
//    not the component is enabled. When a hierarchy becomes active, its objects are visited parent first,
//    each object's components in order, each component getting Awake and then OnEnable before the next
//    component is visited. An instantiated prefab or a loaded scene is built whole (fields and references
//    set) before the first Awake runs.
//  - OnEnable / OnDisable: each time the component becomes (or stops being) enabled while its object is
//    active in the hierarchy. OnDisable always pairs a previous OnEnable.
//  - Start: once, at the beginning of the first frame in which the component is enabled and active, before
//    that frame's FixedUpdate and Update. A component created during a frame starts at the next frame.
//  - Pointer callbacks (IPointerHandler: clicks, pointer down, up and drag): in the frame's input phase,
//    after Start and before the fixed steps, so the same frame's FixedUpdate and Update already see what a
//    tap or a drag did, as they see the keys and the gamepad of that frame (Runtime.h has the whole frame).
//  - FixedUpdate: every fixed step (0.02 s of game time), before the physics step and its trigger and
//    collision callbacks. Update: once a frame. LateUpdate: once a frame after Update, delayed calls and
//    tweens. Only for started, enabled components of active objects.
//  - OnDestroy: once, when destruction takes effect, after OnDisable, only if Awake ran. Destroy() takes
//    effect at the end of the frame (components of a dying object get no further Update); DestroyImmediate()
//    at once. Either is safe to request twice. Once destroyed, every Ref to the component reads as none and
//    its delayed calls, routines, tweens and owned event listeners are gone.

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
struct Collision;
class Routine;
class RoutineHandle;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    /* LIFECYCLE HOOKS */
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Physics callbacks, delivered after each fixed step to the collider's object and its body's object.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    /// Called by the animator for an animation event naming this operation; false when not handled.
    virtual bool HandleMessage(std::string_view /*name*/, std::string_view /*argument*/) { return false; }

    /* STATE */
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    bool Enabled() const { return enabled_; }
    /// Enables or disables; runs OnEnable/OnDisable when the object is active.
    void SetEnabled(bool enabled);
    /// Enabled, and its object is active in the hierarchy.
    bool IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy(); }
    bool HasStarted() const { return started_; }
    bool HasAwoken() const { return awoken_; }
    /// The registered type name ("PlayerMotion"), or the C++ type name when it is not registered.
    std::string TypeName() const;

    /* CONVENIENCE */
    template <typename T>
    T* GetComponent() const {
        return owner_->GetComponent<T>();
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return owner_->GetComponentInChildren<T>(includeInactive);
    }
    template <typename T>
    T* GetComponentInParent() const {
        return owner_->GetComponentInParent<T>();
    }
    const std::string& Name() const { return owner_->Name(); }
    bool CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

    /// Runs a routine owned by this component; it stops when the object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops every routine this component started.
    void StopAllRoutines();

  private:
    friend class GameObject;
    friend class Runtime;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool tornDown_ = false;
    bool pendingStart_ = false;
    int behaviourIndex_ = -1;  // slot in the runtime's update list, -1 when not listed
};

}  // namespace engine
