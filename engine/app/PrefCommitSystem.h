#pragma once
// Commits the preference store once a frame, after everything else in the frame has written to it.

#include "engine/core/System.h"

namespace engine {

class PrefStore;

class PrefCommitSystem final : public System {
  public:
    /// Commits `store` at the end of every frame; the store is not owned and must outlive the runtime's
    /// systems.
    explicit PrefCommitSystem(PrefStore& store) : store_(store) {}
    void EndFrame() override;
    /// Last in the frame's end, so that other systems' writes are part of the same commit.
    int Order() const override { return 1000; }

  private:
    PrefStore& store_;
};

}  // namespace engine
