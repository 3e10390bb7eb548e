#pragma once
// The buy pad of a building: while the player's truck stands still on it, coins or diamonds flow into the
// building it belongs to (the BuildingLockStatus among its parents). See PaymentPad for the timing.

#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/buildings/BuildingsFwd.h"
#include "game/buildings/PaymentPad.h"

namespace game {

class BuyTrigger : public PaymentPad {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<BuyTrigger>& type);
    /// Finds the building among the parents when buildingLockStatus is unset.
    void Awake() override;

    /// An entry counts this long after the last building status change.
    static constexpr float EntrySeconds = 0.3f;

    /* FIELDS */
    engine::Ref<BuildingLockStatus> buildingLockStatus;

  protected:
    float EntryDelay() const override { return EntrySeconds; }
    void Pay() override;
};

}  // namespace game
