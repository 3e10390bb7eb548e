#pragma once
// The race zone's tow truck: one trip with one wreck along the race zone each time CheckMoveOut is called
// (the race zone calls it for every knocked-out computer car), plus one trip before the first frame. It does
// not wait at its drop point: the wreck vanishes there a moment after it stops, and the truck drives off at
// once, disappearing at the end without smoke. Like the crash ground's trucks it drives only once the crash
// ground's building is built.

#include "engine/core/ReflectFwd.h"
#include "game/crash/CollectCrashCarTruck.h"

namespace game {

class RacingCollectCrashCarTruck : public CollectCrashCarTruck {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<RacingCollectCrashCarTruck>& type);
    /// The first trip.
    void Start() override;
    /// No timer: trips come from CheckMoveOut only.
    void Update() override {}

    /// A trip, unless one is running (or the crash ground is not open); true when one started.
    bool CheckMoveOut();
    /// The wrecks aboard vanish VanishDelay seconds later instead of going to a pile.
    void UnloadCrashCar() override;

    static constexpr float VanishDelay = 0.1f;

  protected:
    void OnArrived() override;
    void OnReturned() override;
};

}  // namespace game
