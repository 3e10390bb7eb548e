#pragma once
// A parking lot for junkyard cars: a row of spaces the player buys one by one (each a BuildingLockStatus
// with a CarPath that ends on it). Its capacity is the number of bought, active spaces. An in-lot takes cars
// from the truck for its building's stations; an out-lot holds cars that wait for the truck. The lot keeps
// its parked cars, in arrival order, under its record key (the owning building's name and "ParkingIn" or
// "ParkingOut"), and restores them on the next start.
//
// The record holds the parked cars, then the cars promised to the lot and driving in (those are restored
// parked), each with its status, sticker and base price. It is written without a commit of its own, so the
// frame that hands a car from one place of the line to another commits both sides at once.
//
// The record is rewritten only when the lot changes: entries that cannot be restored (an unknown model, more
// cars than spaces, a record that does not parse) are logged and left in the store until then, so a start
// with fewer spaces or a missing model loses nothing by itself.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/buildings/BuildingsFwd.h"
#include "game/cars/CarStatus.h"
#include "game/core/StorageDataEntity.h"
#include "game/junkyard/StorageBase.h"

namespace game {

class CarBase;
class CarItem;
class CarPath;
class JoystickControl;
class PreparedCarControl;
class TruckTrailer;

class ParkingControl : public StorageBase {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<ParkingControl>& type);
    /// Seconds after the start at which the stored cars are restored.
    static constexpr float LoadDelay = 0.1f;
    /// What a sale pays during the tutorial's sell step.
    static constexpr int TutorialSalePrice = 535;
    /// Share of a sale a big buyer adds, and the seconds after the sale at which it drops.
    static constexpr float BigBuyerShare = 0.25f;
    static constexpr float BigBuyerDelay = 0.5f;

    void Start() override;
    /// Forgets cars that were destroyed while parked or driving in.
    void Update() override;

    /* CARS */
    /// Drives `car` into the first free space; "Enter The Parking Failed" when there is none.
    void EnterTheParking(CarItem* car);
    /// The oldest car drives out along `carPath`; `callback(car)` when it has arrived. No car: nothing.
    void LeaveTheParking(CarPath* carPath, std::function<void(CarItem*)> callback);
    /// The car LeaveTheParking would send out now, or none.
    CarItem* NextLeavingCar();
    /// True when `car` is parked here or driving in.
    bool Holds(const CarItem* car) const;
    /// True when a car could be parked now (the stored cars are restored first).
    bool HasRoom();
    /// Unloads one accepted car from `trailer` into the lot.
    void MoveIn(TruckTrailer* trailer);
    /// A random parked car not in `used`, or none.
    CarBase* GetRandomSellCar(const std::vector<engine::Ref<CarBase>>& used);
    /// Sells `car`: it leaves the lot, drives `carPath` and is destroyed at its end; its price drops as money
    /// where it stood (a quarter more half a second later for a big buyer).
    void SoldTheCar(CarItem* car, CarPath* carPath, bool isBigBuyer);
    /// Forgets `car`, which a truck has taken.
    void RemoveOnly(CarItem* car);
    /// Recounts the usable spaces: bought and active.
    void SetStorageStatus();
    bool HaveCar() const { return CurrentCount > 0; }
    /// MaxCapacity - CurrentCount - tempMovingCount.
    int GetEmptyCount() const override;
    /// The first usable space with no car on it or driving to it, or none.
    CarPath* GetEmptyStopPoint() const;
    /// Usable space number `spaceNumber` (from 1, in the lot's order) when no car is on it or driving to it,
    /// else none.
    CarPath* FreeSpace(int spaceNumber) const;
    /// The number (from 1) of the usable space `car` stands in or drives to; 0 when it is on none.
    int SpaceNumberOf(const CarItem& car) const;
    /// The parked cars, oldest first (pointers for the current call only).
    std::vector<CarItem*> ParkedCars() const;
    /// The cars driving in (pointers for the current call only).
    std::vector<CarItem*> ArrivingCars() const;
    /// Parks `car` in the first free space at once, as a restored car stands; false when there is none.
    /// The record is written.
    bool PlaceParked(CarItem* car);
    /// The space a parked car stands in, or none.
    engine::GameObject* SpaceOf(const CarItem* car) const;
    /// True when the lot accepts `status` from the truck.
    bool Accepts(CarStatus status) const { return CarStatusAccepted(status, needCarStatus); }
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
    std::vector<engine::Ref<CarItem>> mAllCarItems;
    engine::Ref<JoystickControl> joystickControl;
    /// An in-lot (cars for the stations); false for an out-lot (cars wait for the truck).
    bool IsInParking = true;
    /// Statuses this lot takes from the truck (Any takes every one).
    std::vector<CarStatus> needCarStatus;
    /// The spaces, inactive ones included.
    std::vector<engine::Ref<BuildingLockStatus>> buildingLockStatusList;
    StorageDataEntity storageDataEntity;
    engine::Ref<PreparedCarControl> preparedCarControl;
    /// The record key; formed from the owning building's name when empty.
    std::string buildingName;

  protected:
    void InitReal() override;

  private:
    void CountsChanged();
    void Arrived(const engine::Ref<CarItem>& car, const engine::Ref<CarPath>& route);
    bool Forget(CarItem* car);
    void Park(CarItem* car, CarPath* route);
    void EnsureLoaded();
    PreparedCarControl* Catalogue();

    std::vector<engine::Ref<CarItem>> arriving_;
    std::vector<engine::Ref<CarItem>> leaving_;
    bool loaded_ = false;
};

}  // namespace game
