#pragma once
// A loaded scene: a name and the root objects it owns.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Scene {
  public:
    explicit Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    /// Unique for the run; scenes loaded twice get different handles.
    int Handle() const { return handle_; }
    bool IsLoaded() const { return loaded_; }
    size_t RootCount() const { return roots_.size(); }
    GameObject* Root(size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }
    std::vector<GameObject*> RootObjects() const;
    /// Finds an object by a path from this scene's roots ("Site/JunkYard1").
    GameObject* FindPath(std::string_view path) const;

  private:
    friend class Runtime;
    friend class GameObject;
    std::unique_ptr<GameObject> TakeRoot(GameObject* go);
    void AddRoot(std::unique_ptr<GameObject> go, int index = -1);

    std::string name_;
    int handle_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
