/*
 * Moves objects between parents and scene root lists, searches the tree, and attaches components.
 * Ownership sits in vectors of unique_ptr, while parent_, scene_ and owner_ are plain back
 * pointers, so a move has to update both sides. The cached activeInHierarchy_ is only read here:
 * once the tree or a flag has changed, the current Runtime is told through ActivationChanged.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children and components go before this object's id is released.
    children_.clear();
    // Clearing by hand in the destructor body means component destructors still run while this
    // object's name and transform exist.
    components_.clear();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // The flag is stored before this call, so the Runtime sees the new value. With no current
    // Runtime only activeSelf_ changes.
    if (Runtime* rt = Runtime::Current()) rt->ActivationChanged(this);
}

// Each object stores its own scene pointer, so a move must rewrite the whole subtree, not just its
// top.
void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_)
        c->SetSceneRecursive(scene);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    // A null parent is let through even when parent_ is already null, because the root and
    // detached cases are told apart further down.
    if (parent == parent_ && parent != nullptr) return;
    // A cycle would make the objects own each other through children_ and cut them off from the
    // scene.
    if (parent == this || (parent && parent->IsChildOf(this))) {
        Log::Error("SetParent: '" + name_ + "' cannot become a child of itself or of its own child");
        return;
    }
    // Once teardown has begun on either side, the child lists must not gain or lose entries
    // through a move.
    if (tornDown_ || (parent && parent->tornDown_)) return;
    if (parent == nullptr && scene_ == nullptr) return;  // a detached root stays where it is
    // The world pose is read before parent_ changes, while it still describes the old place.
    const Vec3 worldPos = transform_.Position();
    const Quat worldRot = transform_.Rotation();
    const Vec3 worldScale = transform_.LossyScale();

    // Take ownership out of the old place.
    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& p) { return p.get() == this; });
        if (it == siblings.end()) return;
        // Moving the pointer out first keeps this object alive; erase then removes only the
        // emptied entry.
        self = std::move(*it);
        siblings.erase(it);
    } else if (scene_) {
        if (parent == nullptr) return;  // already a root
        self = scene_->TakeRoot(this);
    } else {
        Log::Error("SetParent: '" + name_ + "' is detached; use Runtime::Adopt");
        return;
    }
    if (!self) return;

    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(self));
        // The subtree takes the new parent's scene, which may differ from the old one or be null
        // under a detached parent.
        SetSceneRecursive(parent->scene_);
    } else {
        scene_->AddRoot(std::move(self));
    }
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        const Vec3 parentScale = parent ? parent->transform().LossyScale() : Vec3(1);
        // Local scale is world scale divided by the parent's: 6 under a parent of 2 gives 3. On an
        // axis where the parent's scale is 0 the world value is used unchanged, which avoids
        // dividing by zero.
        const auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        transform_.SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                                  safeDiv(worldScale.z, parentScale.z)});
    }
    if (Runtime* rt = Runtime::Current()) rt->ActivationChanged(this);
}

GameObject* GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
    if (!child || child.get() == this || IsChildOf(child.get())) return nullptr;
    GameObject* raw = child.get();
    raw->parent_ = this;
    raw->SetSceneRecursive(scene_);
    children_.push_back(std::move(child));
    // A child added to a detached hierarchy is not reported yet; the Runtime hears of it here only
    // when this object has a scene.
    if (scene_) {
        if (Runtime* rt = Runtime::Current()) rt->ActivationChanged(raw);
    }
    return raw;
}

// Walks one path segment at a time. ".." steps to the parent, "." and empty segments stay put, so
// "Body//Wheel1" equals "Body/Wheel1" and an empty path returns this object. A name without a
// match, or ".." above a root, ends the walk with nullptr. Among siblings with the same name the
// first wins.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        if (part == "..") {
            next = cur->parent_;
        } else if (part == "." || part.empty()) {
            next = cur;
        } else {
            for (const auto& c : cur->children_) {
                if (c->name_ == part) {
                    next = c.get();
                    break;
                }
            }
        }
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

GameObject* GameObject::FindInDescendants(std::string_view name, bool includeInactive) const {
    for (const auto& c : children_) {
        // Skipping an inactive child skips its whole subtree as well.
        if (!includeInactive && !c->activeInHierarchy_) continue;
        if (c->name_ == name) return c.get();
        if (GameObject* g = c->FindInDescendants(name, includeInactive)) return g;
    }
    return nullptr;
}

int GameObject::SiblingIndex() const {
    if (parent_) {
        for (size_t i = 0; i < parent_->children_.size(); ++i) {
            if (parent_->children_[i].get() == this) return static_cast<int>(i);
        }
    } else if (scene_) {
        for (size_t i = 0; i < scene_->roots_.size(); ++i) {
            if (scene_->roots_[i].get() == this) return static_cast<int>(i);
        }
    }
    // A detached object also reports 0, so the result alone does not tell it from a first sibling.
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [this](auto& p) { return p.get() == this; });
    if (it == list->end()) return;
    std::unique_ptr<GameObject> self = std::move(*it);
    list->erase(it);
    // The position counts in the list without this object: in A, B, C, moving A to 1 gives B, A,
    // C. Negative values become 0 and large ones the end, which SetAsLastSibling relies on.
    const size_t at = std::min<size_t>(static_cast<size_t>(std::max(index, 0)), list->size());
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* p = parent_; p; p = p->parent_) {
        if (p == ancestor) return true;
    }
    return false;
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const GameObject* p = parent_; p; p = p->parent_)
        path = p->name_ + "/" + path;
    return path;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    // The owner is set before the Runtime is told, so the component can already reach its object
    // then.
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (Runtime* rt = Runtime::Current()) rt->OnComponentAttached(raw);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    if (!c) return nullptr;
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
}

Component* GameObject::AddComponentByName(std::string_view typeName) {
    auto c = TypeRegistry::Get().Create(typeName);
    if (!c) {
        Log::Error("unknown component type '" + std::string(typeName) + "' on '" + name_ + "'");
        return nullptr;
    }
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
}

Component* GameObject::FindComponentByTypeName(std::string_view typeName) const {
    // For a registered name the base chain of each component is walked, so asking for a base type
    // also finds derived ones. An unregistered name falls back to an exact match on TypeName().
    const TypeInfo* wanted = TypeRegistry::Get().Find(typeName);
    for (const auto& c : components_) {
        if (wanted) {
            for (const TypeInfo* t = TypeRegistry::Get().TypeOf(*c); t; t = t->base) {
                if (t == wanted) return c.get();
            }
        } else if (c->TypeName() == typeName) {
            return c.get();
        }
    }
    return nullptr;
}

}  // namespace engine
