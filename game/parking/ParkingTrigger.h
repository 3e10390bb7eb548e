#pragma once
// A lot's unloading zone. While the player's truck stands in it with the stick let go and the lot has room,
// one car the lot accepts climbs off the trailer every unloadingInterval seconds and drives into a space.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"

namespace engine {
class Collider;
}

namespace game {

class JoystickControl;
class ParkingControl;
class TruckTrailer;

class ParkingTrigger : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<ParkingTrigger>& type);
    static constexpr const char* TRUCK_TAG = "Truck";

    /// Finds the lot among the parents.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    /* FIELDS */
    engine::Ref<JoystickControl> joystickControl;
    engine::Ref<ParkingControl> parkingControl;
    bool isTruckTriggering = false;
    /// Seconds between two cars.
    float unloadingInterval = 0.3f;
    engine::Ref<TruckTrailer> truckTrailer;
    /// Game time of the last unload, seconds.
    float lastUnloadTime = 0;

  private:
    // Colliders of the truck inside: the tractor and the trailer are separate colliders, and the truck has
    // left once none of them is.
    int inside_ = 0;
};

}  // namespace game
