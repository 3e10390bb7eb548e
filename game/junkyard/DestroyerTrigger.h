#pragma once
// The crusher's unloading zone. While the player's truck stands still in it, the trailer gives off one
// accepted car every unloadingInterval seconds of game time, and each car that comes off goes into the
// crusher. Nothing is unloaded while the crusher is not built.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/cars/CarStatus.h"
#include "game/junkyard/JunkyardFwd.h"
#include "game/vehicles/VehiclesFwd.h"

namespace game {

class DestroyerTrigger : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<DestroyerTrigger>& type);
    static constexpr const char* TRUCK_TAG = "Truck";

    /// Finds the crusher among the parents when unset.
    void Awake() override;
    /// A zone leaving the world hears no exits: nothing stays inside it.
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    /* FIELDS */
    /// The scene's joystick; found by type when unset.
    engine::Ref<JoystickControl> joystickControl;
    engine::Ref<Destroyer> destroyer;
    bool isTruckTriggering = false;
    /// Seconds of game time between two unloads.
    float unloadingInterval = 0.3f;
    /// The trailer of the truck in the zone.
    engine::Ref<TruckTrailer> truckTrailer;
    /// Game time of the last unload.
    float lastUnloadTime = 0;
    /// The statuses the crusher takes off the trailer.
    std::vector<CarStatus> needCarStatus{CarStatus::Dirty};

  private:
    bool CrusherBuilt();

    // The tractor and the trailer are separate colliders: the truck has left once none of them is inside.
    int trucksInside_ = 0;
};

}  // namespace game
