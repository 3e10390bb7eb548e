#pragma once
// The crash ground's own tow truck. It stays out of sight (its model `mRootGo` hidden) until the pile has
// room, then appears at the start of its way in with one wreck aboard, drives to the pile's drop point,
// waits there until the pile has a free place, tips the wreck onto it and drives off; the next trip starts
// createCarIntervalTime seconds after it is gone. It drives only while the crash ground's building is built.
// The drive itself is the junkyard delivery truck's (AutoCollectCar); this truck keeps its component object
// active throughout, so that its timer runs while it is out of sight.

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/junkyard/AutoCollectCar.h"

namespace game {

class CrashedCar;
class CrashedCarStorage;

class CollectCrashCarTruck : public AutoCollectCar {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<CollectCrashCarTruck>& type);
    /// Hides the model; follows the building state.
    void Awake() override;
    /// The first trip, when the crash ground is open and the pile has room.
    void Start() override;
    /// The pause between trips, the next trip, and the unloading at the drop point.
    void Update() override;

    /* TRIP */
    /// The way in: at the start of moveInPath with the arrival smoke, the model shown, the wrecks loaded,
    /// along moveInPath; on arrival IsMovingOutStop is set and `moveEndCallback` runs. A trip under way is
    /// left alone (logged).
    virtual void MoveOut(std::function<void()> moveEndCallback);
    /// Loads `number` random wrecks onto the bed (the cargo list is emptied first).
    void CreateCrashCar(int number);
    /// Hands the wrecks aboard to the pile while it has room.
    virtual void UnloadCrashCar();
    /// The way out: whatever is still aboard unloaded, along moveOutPath; on arrival `moveEndCallback` runs,
    /// the trip flags clear and the model hides in a puff of smoke.
    virtual void MoveBackToCollect(std::function<void()> moveEndCallback);
    /// The junkyard truck's names for the same two drives.
    void MoveToJunkYard(std::function<void()> moveEndCallback) override;
    void MoveBackToBrithPoint(std::function<void()> moveEndCallback) override;

    /// Standing at the drop point with wrecks aboard.
    bool IsWaitingWithCargo() const;
    /// The wrecks aboard.
    std::vector<CrashedCar*> Cargo() const;

    /* FIELDS */
    /// The visible truck (the object itself stays active).
    engine::Ref<engine::GameObject> mRootGo;
    std::vector<engine::Ref<CrashedCar>> mCrashCarList;
    /// The crash ground's pile.
    engine::Ref<CrashedCarStorage> crashedCarStorage;
    /// Seconds between the truck's return and its next trip.
    float createCarIntervalTime = 5;
    /// Seconds since the last return (large at first, so that the first trip goes at once).
    float tempTime = 999;

  protected:
    /// Wrecks per trip.
    virtual int CargoSize() const { return 1; }
    /// Runs at the drop point after the trip's callback.
    virtual void OnArrived() {}
    /// Runs when the way out is done, after the callback and the flags.
    virtual void OnReturned();
    /// A trip may start now: open, idle, the pause over, room on the pile.
    bool CanStartTrip() const;
    void ShowRoot(bool visible);
    /// Wrecks left aboard when the truck leaves are not kept: they go with it.
    void DropLeftovers();

    bool built_ = false;
};

}  // namespace game
