#pragma once
// The offer stand of the advert-granted delivery truck: its advert pad and sign. A watched advert starts the
// truck's granted period and hides the offer until the truck is home again; owning the forklift pack hides
// the offer for good (the truck then runs on its own).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/buildings/IWatchAdToUnlock.h"

namespace game {

class RewardAutoCollectCar;

class RewardCreateCarControl : public engine::Component, public IWatchAdToUnlock {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<RewardCreateCarControl>& type);
    /// Follows the purchase flags.
    void Awake() override;
    /// Hides the offer when the forklift pack is owned.
    void OnEnable() override;

    /// The advert pad's request: a rewarded advert "Free_CrashWorker"; once watched, the truck's granted
    /// period starts and the offer hides. A skipped or missing advert changes nothing.
    void WatchAdToUnlock() override;
    /// Shows the offer again (not while the forklift pack is owned: the truck needs none).
    void ShowReward();

    static constexpr const char* AdPlacement = "Free_CrashWorker";

    /* FIELDS */
    engine::Ref<RewardAutoCollectCar> mRewardAutoCollectCar;
    /// The advert pad and its sign.
    engine::Ref<engine::GameObject> mRewardGo;

  private:
    void HideIfForkLift();

    engine::Connection iapConnection_;
};

}  // namespace game
