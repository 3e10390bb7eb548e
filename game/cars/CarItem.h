#pragma once
// A whole car of the junkyard line: its processing status, its price and the flags that say whether it
// waits for the truck, rides on it or is driving somewhere. It climbs on and off the player's trailer along
// the trailer's short routes.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/cars/CarStatus.h"

namespace game {

class CarPath;
class TestCarMove;

class CarItem : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<CarItem>& type);
    static constexpr const char* TRUCK_TAG = "Truck";
    static constexpr const char* CAR_TAG = "Car";
    static constexpr const char* OBSTACLE_TAG = "Obstacle";
    static constexpr const char* RAIN_TAG = "Rain";

    /// Takes the path mover on the same object (adds one when there is none).
    void Awake() override;

    /* DRIVES */
    /// Climbs onto a truck along `carPath`: IsInTruck, IsMoving; `finishCallback` runs on arrival. The
    /// trailer clears IsMoving once it has seated the car.
    void GetOnTruck(CarPath* carPath, std::function<void()> finishCallback);
    /// Climbs off a truck: placed at once at the route's object, then driven along it; on arrival
    /// `finishCallback` runs, then IsMoving is cleared.
    void GetOffTruck(CarPath* carPath, std::function<void()> finishCallback);
    /// Sets the status (the look follows once the car's materials exist).
    void SetCarStatus(CarStatus status) { carStatus = status; }

    /* FIELDS */
    /// The car table's price and class.
    int perfectPrice = 1000;
    int carClass = 1;
    /// This car's base price.
    int price = 0;
    CarStatus carStatus = CarStatus::Dirty;
    bool IsInTruck = false;
    bool IsWaitingForTransfer = false;
    bool IsMoving = false;
    engine::Ref<TestCarMove> testCarMove;

  private:
    TestCarMove* Mover();
};

}  // namespace game
