#pragma once
// The player truck's trailer: a storage whose seats (MaxCapacity of them, one anchor each in
// mStopPointList) carry whole cars. It hangs behind its tractor on a hinge that pulls it back into line once
// it is bent past StraightenAngle while the truck drives, and stops dead with the tractor when the stick is
// let go. Cars climb on along mGetOnTruckPath and off along mGetOffTruckPath; a car climbing off still
// counts against the room left until it has arrived.
//
// The cars aboard (seated, climbing on, and climbing off until whoever asked for them takes them) are kept in
// the record of the TruckControl above the trailer, rewritten whenever they change (TruckControl::SaveData).

#include <functional>
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/physics/PhysicsFwd.h"
#include "game/cars/CarStatus.h"
#include "game/junkyard/StorageBase.h"

namespace game {

class CarItem;
class CarPath;
class JoystickControl;
class TruckHead;

class TruckTrailer : public StorageBase {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<TruckTrailer>& type);
    /// Degrees of hinge bend beyond which the hinge motor pulls the trailer back while driving.
    static constexpr float StraightenAngle = 30;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    /// Lets go of cars that were destroyed while seated or climbing off.
    void Update() override;

    /* SEATS */
    /// MaxCapacity - CurrentCount - tempMovingCount.
    int GetEmptyCount() const override;
    /// The lowest empty seat, or -1 when the trailer has no room (or no seat is empty).
    int GetEmptyStopPointIndex() const;
    /// The anchor of seat `index`; with -1 the lowest empty seat's anchor. None when there is none.
    engine::GameObject* GetEmptyStopPoint(int index = -1) const;
    /// The car on seat `index` (climbing on or seated), or none.
    CarItem* GetCarOnSeat(int index) const;
    /// Every car aboard: seated or climbing on in seat order, then those climbing off (pointers for the
    /// current call only).
    std::vector<CarItem*> CarsAboard() const;

    /* LOADING */
    /// Takes the lowest empty seat for `carItem` at once and lets the car climb on; nothing when there is
    /// no room or the car is none or already aboard a truck. Seated, it rides on the seat's anchor.
    void GetOnTruck(CarItem* carItem);
    /// Lets the first seated car whose status is in `carStatus` (and that is not moving) climb off;
    /// `callback` gets it once it has arrived. With no such car, `callback(nullptr)` runs at once. A car
    /// destroyed on its way also gives `callback(nullptr)`. The pointer is valid for the call only.
    void GetOffTruck(const std::vector<CarStatus>& carStatus, std::function<void(CarItem*)> callback);

    /// Seats a restored car at once on the lowest empty seat (above the last seat, as TakeOverCars does, when
    /// every seat is taken). Nothing is written.
    void SeatRestored(CarItem* carItem);

    /* LEVEL-UP */
    /// Takes every car of `from` (the trailer of the truck this one replaces) aboard, and leaves `from`
    /// empty. Seated cars and cars climbing on sit on this trailer's seats at once, in their seat order: on
    /// the same seats when all of them fit, else closed up from seat 0; a car for which no seat is left rides
    /// on above the last seat, counts against the room (EmptyCount below 0 takes no car) and unloads like any
    /// other. Cars climbing off climb off this trailer's route instead and still reach whoever asked for
    /// them.
    void TakeOverCars(TruckTrailer& from);
    /// Height between cars riding on above the last seat, units.
    static constexpr float OverflowRise = 1.8f;

    /* TRACTOR */
    /// Hangs the trailer on `truckHead`; the first tractor it is given fixes where the trailer hangs behind
    /// it (where they stand now, as the prefab has them).
    void SetTruckHead(TruckHead* truckHead);
    /// Puts the trailer straight behind its tractor, where the prefab had it, at rest.
    void FallInLine();

    /* FIELDS */
    engine::Ref<TruckHead> mTruckHead;
    engine::Ref<CarPath> mGetOnTruckPath;
    engine::Ref<CarPath> mGetOffTruckPath;
    /// One anchor per seat, in seat order.
    std::vector<engine::Ref<engine::GameObject>> mStopPointList;
    /// Seat index to the car on it (climbing on or seated).
    std::map<int, engine::Ref<CarItem>> carItemDic;
    engine::Ref<engine::HingeJoint> mHingeJoint;
    engine::Ref<engine::Rigidbody> rb;
    /// The hinge angle of the last fixed step, degrees.
    float tempAngle = 0;
    engine::Ref<JoystickControl> joystickControl;
    /// Gain of the straightening motor: degrees per second of motor speed per degree of bend.
    float forceRatio = 1;

  protected:
    void InitReal() override;

  private:
    struct Leaving {
        engine::Ref<CarItem> car;
        std::function<void(CarItem*)> callback;
        uint64_t ticket;
    };

    void FindJoystick();
    void RecordRestPose();
    void CountsChanged();
    void Seat(int index, const engine::Ref<CarItem>& car);
    // Puts a car that has reached seat `index` at rest on its anchor (above the last one past the seats).
    void Settle(int index, CarItem& car);
    engine::GameObject* AnchorFor(int index);
    void Arrived(uint64_t ticket);
    // The record of the cars aboard follows a change.
    void SaveCars();
    bool TractorDriving() const;

    std::vector<Leaving> leaving_;
    uint64_t nextTicket_ = 1;
    bool restKnown_ = false;
    engine::Vec3 restPosition_{0, 0, 0};  // in the tractor's space
    engine::Quat restRotation_{1, 0, 0, 0};
};

}  // namespace game
