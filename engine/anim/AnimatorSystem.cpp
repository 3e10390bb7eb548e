#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"

namespace engine {

AnimatorSystem* AnimatorSystem::ForCurrentRuntime() {
    Runtime* rt = Runtime::Current();
    if (rt == nullptr) return nullptr;
    if (auto* s = rt->GetSystem<AnimatorSystem>()) return s;
    return rt->AddSystem<AnimatorSystem>();
}

void AnimatorSystem::Animate(float dt, float /*unscaledDt*/) {
    updating_ = true;
    // Animators listed during the update (an event that spawns an object) start with the next frame.
    const size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i) {
        const ObjectId id = animators_[i];
        if (id.IsNone()) continue;
        auto* a = dynamic_cast<Animator*>(Object::Find(id));
        if (a == nullptr) {
            animators_[i] = {};
            continue;
        }
        if (a->IsDestroying() || !a->IsActiveAndEnabled()) continue;
        a->Advance(dt);
    }
    updating_ = false;
    std::erase_if(animators_, [](ObjectId id) { return id.IsNone(); });
}

void AnimatorSystem::Add(const Animator& animator) {
    const ObjectId id = animator.Id();
    if (std::find(animators_.begin(), animators_.end(), id) == animators_.end()) animators_.push_back(id);
}

void AnimatorSystem::Remove(const Animator& animator) {
    auto it = std::find(animators_.begin(), animators_.end(), animator.Id());
    if (it == animators_.end()) return;
    // The update loop walks the list by index: leave a hole there instead of shifting it.
    if (updating_) {
        *it = {};
    } else {
        animators_.erase(it);
    }
}

size_t AnimatorSystem::AnimatorCount() const {
    return static_cast<size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](ObjectId id) { return !id.IsNone(); }));
}

}  // namespace engine
