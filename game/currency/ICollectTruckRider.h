#pragma once
// What a runner note asks a car that touches it: whether the car rides in the collect truck. The runner's
// collected-car component answers it; a note only pays for cars that do.

namespace game {

class ICollectTruckRider {
  public:
    virtual ~ICollectTruckRider() = default;
    /// True while the car is stacked on the runner truck.
    virtual bool IsInCollectTruck() const = 0;
};

}  // namespace game
