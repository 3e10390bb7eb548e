#pragma once
// The factory-car shop's lot: the finished cars of the factory line park in its bought spaces, wait for a
// customer, and come back in their spaces after a restart.

#include "engine/core/ReflectFwd.h"
#include "game/junkyard/StorageBase.h"

namespace game {

class CreatedCar;

class CreateParkingControl : public StorageBase {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<CreateParkingControl>& type);

    /// MaxCapacity - CurrentCount - tempMovingCount.
    int GetEmptyCount() const override { return MaxCapacity - CurrentCount - tempMovingCount; }
    /// Drives `car` into a free space; false, doing nothing, when the lot has none.
    virtual bool EnterTheParking(CreatedCar* car);
};

}  // namespace game
