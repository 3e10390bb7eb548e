#pragma once
// The trigger volume of a pad that takes money while the player's truck stands still on it (the buy pad and
// the upgrade pad). A payment tick every activeTime seconds while a truck is inside and the joystick is not
// dragged, the first one on the first still frame. An entry counts only when EntryDelay() seconds of real
// time have passed since the last building status change anywhere; every change stops the payments until
// the truck leaves and enters again.

#include <cfloat>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/vehicles/VehiclesFwd.h"

namespace game {

class PaymentPad : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<PaymentPad>& type);
    /// Listens to building status changes.
    void Awake() override;
    /// A pad that has just appeared counts as a fresh change: the truck already standing there waits.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    /// A building status changed somewhere: stop paying and note the time.
    void OnBuildingStatusChange();
    /// Trucks' colliders inside the pad.
    int TrucksInside() const { return trucksInside_; }

    /* FIELDS */
    /// Seconds between two payments.
    float activeTime = 0.03f;
    float tempTime = FLT_MAX;
    bool isTriggered = false;
    /// Real time of the last building status change.
    float IntervalTime = 0;
    /// Payments since the truck entered.
    int32_t tempBuyCount = 0;
    /// The scene's joystick; found by type when unset.
    engine::Ref<JoystickControl> joystickControl;

  protected:
    /// Seconds of real time an entry must come after the last building status change.
    virtual float EntryDelay() const = 0;
    /// One payment tick.
    virtual void Pay() = 0;

  private:
    void Stop();

    int trucksInside_ = 0;
};

}  // namespace game
