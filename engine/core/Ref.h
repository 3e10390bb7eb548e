#pragma once
// Weak handle to a scene object or component: reads as none once its target is destroyed.

#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Refers to `target` (none when null). Never keeps the pointer, only its id.
    Ref(const T* target) : id_(target ? target->Id() : ObjectId{}) {}
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : id_(other.Id()) {}
    static Ref FromId(ObjectId id) {
        Ref r;
        r.id_ = id;
        return r;
    }

    /// The target, or nullptr when none or destroyed. A target whose Destroy() was requested stays
    /// readable until the end of the frame, when destruction takes effect; IsDestroying() tells.
    T* Get() const {
        Object* o = Object::Find(id_);
        if constexpr (std::is_same_v<T, Object>) {
            return o;
        } else {
            return o ? dynamic_cast<T*>(o) : nullptr;
        }
    }
    /// The target unless it is gone or its destruction is pending.
    T* GetAlive() const {
        T* t = Get();
        return (t && !t->IsDestroying()) ? t : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

  private:
    ObjectId id_;
};

}  // namespace engine
