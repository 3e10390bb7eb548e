#pragma once
// The crusher. Cars sent in drive its route through the door (open while any is on the way), wait inside
// out of sight, and are crushed one at a time, first come first served: workingTime seconds of the press
// with smoke and a progress bar, then the car's crushing value drops as money at mMoneyTrans and the car is
// gone. The cars inside (on their way in and waiting, the one under the press first) are kept under the
// crusher's building name + "Queue"; the next start puts them back in the queue, to be crushed and paid for
// (the one under the press starts its working time again).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/cars/CarsFwd.h"

namespace engine {
class Animator;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Destroyer : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<Destroyer>& type);
    /// Shows the built-only parts by the building's state, and again on every building change.
    void Start() override;
    void Update() override;

    /* CRUSHING */
    /// Sends `car` into the crusher along movingCarPath. A car already on its way in or waiting is not taken
    /// twice; none is ignored.
    void AddDestoryCar(CarItem* car);
    /// Cars on their way in plus cars waiting inside (the one being crushed included).
    int CarsInside() const;

    /* RECORDS */
    /// The record key: the building name + "Queue"; empty for a crusher without a building name, which
    /// keeps no record.
    std::string RecordKey() const;
    /// Queues the stored cars again, hidden inside (once).
    void LoadData();
    /// Writes the cars inside: waiting in queue order, then those on their way in.
    void SaveData();

    /* FIELDS */
    /// The drive from the unloading zone through the door into the hall.
    engine::Ref<CarPath> movingCarPath;
    /// Where the money of a crushed car drops (the crusher itself when unset).
    engine::Ref<engine::GameObject> mMoneyTrans;
    /// Seconds of pressing per car.
    float workingTime = 5;
    bool isWorking = false;
    /// Cars inside, first in first out; the first one is under the press while working.
    std::vector<engine::Ref<CarItem>> mWaitingCars;
    /// Bool "Working": the press runs.
    engine::Ref<engine::Animator> mWorkingAnimator;
    /// Bool "IsOpen": the door stands open.
    engine::Ref<engine::Animator> mDoorAnimator;
    /// Filled to the share of the working time passed.
    engine::Ref<engine::SpriteRenderer> mProgressImage;
    engine::Ref<engine::ParticleSystem> workingSmokeParticle;
    /// Cars on their way in.
    int movingCar = 0;
    float currentWorkingTime = 0;
    /// Shown only while the crusher is built (the machinery and the unloading zone).
    std::vector<engine::Ref<engine::GameObject>> mBuiltOnlyGo;

  private:
    void Arrived(const engine::Ref<CarItem>& car);
    void ForgetLostCars();
    void SetDoor();
    void StartWorking();
    void FinishWorking();
    void ShowByBuildingState();
    bool loaded_ = false;

    // The cars on the route; movingCar is their count. A car destroyed on the way never arrives, so the
    // count is kept from this list rather than from arrivals alone.
    std::vector<engine::Ref<CarItem>> onTheWay_;
};

}  // namespace game
