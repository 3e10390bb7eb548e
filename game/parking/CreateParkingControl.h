#pragma once
// The factory-car shop's lot: the finished cars of the factory line park in its bought spaces (each a
// BuildingLockStatus with a CarPath that ends on it), wait for a customer, and are sold for diamonds that
// stack at mDiamondRootTrans for the player to collect. Its capacity is the number of bought, active spaces.
//
// A car counts as occupying its space from the moment it starts driving there; one destroyed on its way, or
// while parked, gives its space back. OnStorageCountChange is raised whenever a car arrives, leaves or is
// sold and whenever the usable spaces change, so that a finished car held back for want of room is offered
// again.
//
// The lot keeps its cars (parked ones and those driving in, each with its space) under its record key, the
// owning building's name and "ParkingIn"; they come back parked and finished on the next start. The record is
// rewritten only when the lot changes, so entries that cannot be restored (more cars than spaces, a record
// that does not parse) are logged and left in the store until then.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/buildings/BuildingsFwd.h"
#include "game/core/CreateCarStorageDataEntity.h"
#include "game/junkyard/StorageBase.h"

namespace engine {
class Transform;
}

namespace game {

class CarBase;
class CarPath;
class CreatedCar;

class CreateParkingControl : public StorageBase {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<CreateParkingControl>& type);
    /// Seconds after the start at which the stored cars are restored.
    static constexpr float LoadDelay = 0.1f;

    /// The name a factory car made from the body resource goes by ("Hadar"), as a restored car is named.
    static std::string BodyName();

    void Start() override;
    /// Forgets cars that were destroyed while parked or on their way.
    void Update() override;

    /* CARS */
    /// Drives `car` into the first free space; false ("Enter The Parking Failed"), doing nothing, when the
    /// lot has none.
    virtual bool EnterTheParking(CreatedCar* car);
    /// The oldest car drives out along `carPath`; `callback(car)` when it has arrived. No car: nothing.
    void LeaveTheParking(CarPath* carPath, std::function<void(CreatedCar*)> callback);
    /// A random parked car not in `used`, or none.
    CarBase* GetRandomSellCar(const std::vector<engine::Ref<CarBase>>& used);
    /// Sells `car`: it leaves the lot, drives `carPath` and is destroyed at its end; its price stacks as
    /// diamond pickups at mDiamondRootTrans. `isBigBuyer` pays nothing more here. False, selling nothing,
    /// when the car is not parked here.
    bool SoldTheCar(CreatedCar* car, CarPath* carPath, bool isBigBuyer);
    /// Forgets `car`, which something else has taken.
    void RemoveOnly(CreatedCar* car);
    /// Parks `car` in the first free space at once, as a restored car stands; false when there is none.
    bool PlaceParked(CreatedCar* car);
    /// Recounts the usable spaces: bought and active.
    void SetStorageStatus();
    bool HaveCar() const { return CurrentCount > 0; }
    /// True when a car could be parked now (the stored cars are restored first).
    bool HasRoom();
    /// True when `car` is parked here or driving in.
    bool Holds(const CreatedCar* car) const;
    /// MaxCapacity - CurrentCount - tempMovingCount.
    int GetEmptyCount() const override { return MaxCapacity - CurrentCount - tempMovingCount; }
    /// The first usable space with no car on it or driving to it, or none.
    CarPath* GetEmptyStopPoint() const;
    /// Usable space number `spaceNumber` (from 1) when no car is on it or driving to it, else none.
    CarPath* FreeSpace(int spaceNumber) const;
    /// The parked cars, oldest first, and the cars driving in (pointers for the current call only).
    std::vector<CreatedCar*> ParkedCars() const;
    std::vector<CreatedCar*> ArrivingCars() const;
    /// The space `car` stands in or drives to, or none.
    engine::GameObject* SpaceOf(const CreatedCar* car) const;
    /// Where sale diamonds stack: mDiamondRootTrans, else the lot itself.
    const engine::Transform& DiamondRoot() const;
    /// The record key.
    const std::string& RecordKey();

    /* RECORDS */
    void LoadData() override;
    void SaveData() override;

    /* FIELDS */
    /// Parent of the lot's spaces (the lot's own object when unset).
    engine::Ref<engine::GameObject> parkingPointRoot;
    /// The routes of the usable spaces, in hierarchy order.
    std::vector<engine::Ref<CarPath>> mAllParkingPath;
    /// Parked cars in arrival order, the oldest first.
    std::vector<engine::Ref<CreatedCar>> mAllCreatedCars;
    bool IsInParking = true;
    /// The spaces, inactive ones included.
    std::vector<engine::Ref<BuildingLockStatus>> buildingLockStatusList;
    CreateCarStorageDataEntity storageDataEntity;
    /// Where sale diamonds stack.
    engine::Ref<engine::GameObject> mDiamondRootTrans;
    /// The record key; formed from the owning building's name when empty.
    std::string buildingName;

  protected:
    void InitReal() override;

  private:
    void CountsChanged();
    void Arrived(const engine::Ref<CreatedCar>& car, const engine::Ref<CarPath>& route);
    bool Forget(CreatedCar* car);
    void Park(CreatedCar* car, CarPath* route);
    void EnsureLoaded();
    int SpaceNumberOf(const CreatedCar& car) const;

    std::vector<engine::Ref<CreatedCar>> arriving_;
    std::vector<engine::Ref<CreatedCar>> leaving_;
    bool loaded_ = false;
};

}  // namespace game
