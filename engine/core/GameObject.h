#pragma once
// A scene object: a name, a tag, a layer, an active flag, a Transform, components and child objects.
// A scene owns its root objects; every object owns its components and its children.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;
class Runtime;

class GameObject final : public Object {
  public:
    ~GameObject() override;

    /* IDENTITY */
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Layer number 0..31, used by ray casts and collision masks.
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    Scene* GetScene() const { return scene_; }

    /* ACTIVATION */
    /// Own flag, whatever the parents say.
    bool ActiveSelf() const { return activeSelf_; }
    /// True when this object and all its parents are active (and it is not being torn down).
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates; runs OnEnable/OnDisable (and a first Awake) on the subtree as it changes.
    void SetActive(bool active);

    /* HIERARCHY */
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* Parent() const { return parent_; }
    /// Re-parents under `parent` (nullptr: to the root of `parent`'s scene, or of this object's scene).
    /// With `worldPositionStays` the world pose is kept, otherwise the local pose.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return children_.size(); }
    GameObject* Child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    /// Adds a child to this object, taking ownership. For builders of detached hierarchies; on a live
    /// object the child wakes at once.
    GameObject* AdoptChild(std::unique_ptr<GameObject> child);
    /// Finds a descendant by a path of child names separated by '/' ("Body/Wheel1"), active or not.
    GameObject* FindChild(std::string_view path) const;
    /// Finds the first descendant (depth first, self excluded) with this name.
    GameObject* FindInDescendants(std::string_view name, bool includeInactive = true) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const GameObject* ancestor) const;
    /// Path from the scene root: "Site/JunkYard1".
    std::string Path() const;

    /* COMPONENTS */
    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    /// Adds a component made elsewhere, taking ownership.
    Component* AddComponent(std::unique_ptr<Component> c);
    /// Adds a component made by the type registry; nullptr (logged) when the type is unknown.
    Component* AddComponentByName(std::string_view typeName);
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    /// Self first, then descendants depth first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& ch : children_) {
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// Self first, then the parents upwards.
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_) {
            if (T* t = g->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    /// The component at `index`, or one by its registered type name.
    Component* FindComponentByTypeName(std::string_view typeName) const;

    Ref<GameObject> Self() const { return Ref<GameObject>(this); }

  private:
    friend class Scene;
    friend class Runtime;
    friend class Component;
    explicit GameObject(std::string name);

    void Attach(std::unique_ptr<Component> c);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (const auto& ch : children_)
            ch->template CollectInChildren<T>(out, includeInactive);
    }
    void SetSceneRecursive(Scene* scene);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool tornDown_ = false;  // DestroyImmediate has started on this object
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    Transform transform_{this};
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

}  // namespace engine
