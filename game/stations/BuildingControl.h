#pragma once
// A service building group (wash, paint or sticker): hands the cars waiting in its in-lot to its idle
// workstations, one car a frame, and only while the out-lot will still have a place for it once every car
// already in work has been parked there.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class Building;
class ParkingControl;

class BuildingControl : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<BuildingControl>& type);
    /// The dispatch.
    void Update() override;

    /* WORKSTATIONS (each enabled one joins while enabled) */
    void AddBuilding(Building* building);
    void RemoveBuilding(Building* building);

    /// Sends at most one waiting car to the first idle workstation in list order, when the in-lot has a car
    /// and the out-lot's free places minus the busy workstations leave at least one. True when one was sent.
    bool Dispatch();

    /* FIELDS */
    engine::Ref<ParkingControl> parkingInTrigger;
    engine::Ref<ParkingControl> parkingOutTrigger;
    /// The enabled workstations, in the order they were enabled.
    std::vector<engine::Ref<Building>> buildings;
    /// Workstations counted busy in the last dispatch.
    int tempWorkingCount = 0;
};

}  // namespace game
