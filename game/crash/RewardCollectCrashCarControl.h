#pragma once
// The offer stand of the advert-granted tow truck: the junkyard's offer stand (RewardCreateCarControl: the
// advert "Free_CrashWorker", hidden for good with the forklift pack) on the crash ground, shown only once the
// crash ground's building is built.

#include "engine/core/ReflectFwd.h"
#include "game/junkyard/RewardCreateCarControl.h"

namespace game {

class RewardCollectCrashCarControl : public RewardCreateCarControl {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<RewardCollectCrashCarControl>& type);
    /// The base's set-up, and the building state followed.
    void Awake() override;
    /// The offer hidden while the crash ground is closed.
    void Start() override;

  private:
    void ShowByBuildingState();
};

}  // namespace game
