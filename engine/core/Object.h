#pragma once
// Base of everything that lives in a scene and can be referred to by id: scene objects and components.

#include <string>

#include "engine/core/ObjectId.h"

namespace engine {

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// This object's id; stays the same for its whole life and reads as none once it is destroyed.
    ObjectId Id() const { return id_; }
    /// True from the moment Destroy() was requested.
    bool IsDestroying() const { return destroying_; }

    /// Looks up a live object by id; nullptr for none or a stale id.
    static Object* Find(ObjectId id);
    /// Number of live objects (for tests and the overlay).
    static size_t LiveCount();

  protected:
    friend class Runtime;
    friend class Scene;
    friend class GameObject;
    bool destroying_ = false;

  private:
    ObjectId id_;
};

}  // namespace engine
