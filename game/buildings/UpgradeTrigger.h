#pragma once
// The upgrade pad of a building: while the player's truck stands still on it, coins or diamonds flow into the
// building's next level (the BuildingUpdateStatus among its parents). See PaymentPad for the timing.

#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/buildings/BuildingsFwd.h"
#include "game/buildings/PaymentPad.h"

namespace game {

class UpgradeTrigger : public PaymentPad {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<UpgradeTrigger>& type);
    /// Finds the building among the parents when buildingUpdateStatus is unset.
    void Awake() override;

    /// An entry counts this long after the last building status change.
    static constexpr float EntrySeconds = 1.0f;

    /* FIELDS */
    engine::Ref<BuildingUpdateStatus> buildingUpdateStatus;

  protected:
    float EntryDelay() const override { return EntrySeconds; }
    void Pay() override;
};

}  // namespace game
