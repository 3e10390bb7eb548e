#pragma once
// A service building group (wash, paint or sticker): hands the cars waiting in its in-lot to its idle
// workstations, one car a frame, and only while the out-lot will still have a place for it once every car
// already in work has been parked there.
//
// A car leaves the in-lot's record when it sets off for a workstation and joins the group's record in the
// same frame; it stays there, with its new status once the station's half-way change has been made, until it
// sets off into the out-lot (whose record then takes it). On the next start a car that was in work is parked
// again: back in the in-lot when its status had not changed yet, in the out-lot when it had (each falls back
// on the other lot when its own has no room, which the out-lot place kept for every car in work makes rare).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/core/StorageDataEntity.h"

namespace game {

class Building;
class CarItem;
class ParkingControl;

class BuildingControl : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<BuildingControl>& type);
    /// Restores the cars that were in work, once the lots have theirs back.
    void Start() override;
    /// The dispatch; forgets cars in work that were destroyed.
    void Update() override;

    /* WORKSTATIONS (each enabled one joins while enabled) */
    void AddBuilding(Building* building);
    void RemoveBuilding(Building* building);

    /// Sends at most one waiting car to the first idle workstation in list order, when the in-lot has a car
    /// and the out-lot's free places minus the busy workstations leave at least one. True when one was sent.
    bool Dispatch();

    /* CARS IN WORK (the group's record) */
    /// `car` is in work here (on its way to a station or on it); `worked` once it has the station's status.
    void CarInWork(CarItem* car, bool worked);
    /// `car` is no longer in work here: it has set off into a lot (or is gone).
    void CarOutOfWork(CarItem* car);
    /// True when `car` is in work here.
    bool IsInWork(const CarItem* car) const;
    /// The record key: the group's building name + "WorkStation".
    const std::string& RecordKey();
    void LoadData();
    void SaveData();

    /* FIELDS */
    engine::Ref<ParkingControl> parkingInTrigger;
    engine::Ref<ParkingControl> parkingOutTrigger;
    /// The enabled workstations, in the order they were enabled.
    std::vector<engine::Ref<Building>> buildings;
    /// Workstations counted busy in the last dispatch.
    int tempWorkingCount = 0;

  private:
    struct InWork {
        engine::Ref<CarItem> car;
        bool worked = false;
    };
    void EnsureLoaded();
    // Parks a stored car in `first`, else in `second`; false (nothing made) when neither has room.
    bool Restore(const CarData& entry, ParkingControl* first, ParkingControl* second,
                 const std::string& where);

    std::vector<InWork> inWork_;
    std::string recordKey_;
    bool loaded_ = false;
};

}  // namespace game
