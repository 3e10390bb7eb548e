/*
 * Keeps the scene's root objects in an ordered list that owns them, and hands that ownership out
 * or takes it in when a root is detached or added. Path lookup picks the root here and leaves the
 * rest of the path to GameObject. The raw pointers it returns own nothing.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

Scene::~Scene() {
    roots_.clear();
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_)
        out.push_back(r.get());
    return out;
}

GameObject* Scene::FindPath(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->Name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        // Root names may repeat, so a root that lacks the rest of the path does not end the
        // search.
        if (GameObject* g = r->FindChild(path.substr(slash + 1))) return g;
    }
    return nullptr;
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* go) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [go](auto& p) { return p.get() == go; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    roots_.erase(it);
    return out;
}

void Scene::AddRoot(std::unique_ptr<GameObject> go, int index) {
    go->parent_ = nullptr;
    go->SetSceneRecursive(this);
    if (index < 0 || static_cast<size_t>(index) >= roots_.size()) {
        roots_.push_back(std::move(go));
    } else {
        roots_.insert(roots_.begin() + index, std::move(go));
    }
}

}  // namespace engine
