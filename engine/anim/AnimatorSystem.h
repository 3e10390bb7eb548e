#pragma once
// Runs every enabled animator of an active object once a frame, in the Animate phase (after Update and the
// scheduler, before LateUpdate), by the frame's game delta time. Animators list themselves while enabled.

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/ObjectId.h"
#include "engine/core/System.h"

namespace engine {

class Animator;

class AnimatorSystem : public System {
  public:
    /// The current runtime's animator system, added to it when it has none; nullptr without a runtime.
    static AnimatorSystem* ForCurrentRuntime();

    void Animate(float dt, float unscaledDt) override;

    /// Lists an animator for updates (by id; done by Animator::OnEnable). Listing twice is harmless.
    void Add(const Animator& animator);
    /// Takes an animator off the list (Animator::OnDisable). Safe during an update.
    void Remove(const Animator& animator);
    /// Number of listed animators.
    size_t AnimatorCount() const;
    /// True the first time `key` is asked for in this run: for warnings logged once.
    bool FirstReport(const std::string& key) { return reported_.insert(key).second; }

  private:
    std::vector<ObjectId> animators_;  // none marks a removed entry until the list is compacted
    std::unordered_set<std::string> reported_;
    bool updating_ = false;
};

}  // namespace engine
