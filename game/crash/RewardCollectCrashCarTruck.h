#pragma once
// The advert-granted tow truck: parked by its offer on the crash ground, it runs the junkyard's
// advert-granted service (RewardAutoCollectCar: the granted period, its countdown bar, the forklift pack's
// permanent service, the drive home along EndPath once a trip notices the end) with wreck trips: one to three
// wrecks per trip, handed to the pile at the drop point while it has room (the truck waits there for room for
// the rest). It acts only once the crash ground's building is built.

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/junkyard/RewardAutoCollectCar.h"

namespace game {

class CrashedCar;
class CrashedCarStorage;

class RewardCollectCrashCarTruck : public RewardAutoCollectCar {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<RewardCollectCrashCarTruck>& type);
    RewardCollectCrashCarTruck();
    /// The base's set-up, and the building state followed.
    void Awake() override;
    /// Nothing while the crash ground is closed; else the base's checks and the unloading at the drop point.
    void Update() override;

    /* TRIP */
    /// The way in with 1 to 3 wrecks (AutoCollectCar's drive); on arrival IsMovingOutStop and the callback.
    void MoveToJunkYard(std::function<void()> moveEndCallback) override;
    void MoveOut(std::function<void()> moveEndCallback) { MoveToJunkYard(std::move(moveEndCallback)); }
    /// Loads `number` random wrecks onto the bed.
    void CreateCrashCar(int number);
    /// Hands the wrecks aboard to the pile while it has room.
    void UnloadCrashCar();
    /// The way out (home along EndPath once the period has ended); wrecks still aboard leave with it.
    void MoveBackToBrithPoint(std::function<void()> moveEndCallback) override;
    void MoveBackToCollect(std::function<void()> moveEndCallback) {
        MoveBackToBrithPoint(std::move(moveEndCallback));
    }
    /// Standing at the drop point with wrecks aboard.
    bool IsWaitingWithCargo() const;

    /// The most wrecks one trip brings.
    static constexpr int MaxCargo = 3;

    /* FIELDS */
    /// Kept for the scene: this truck shows and hides as a whole, like the junkyard's.
    engine::Ref<engine::GameObject> mRootGo;
    std::vector<engine::Ref<CrashedCar>> mCrashCarList;
    engine::Ref<CrashedCarStorage> crashedCarStorage;

  private:
    bool built_ = false;
};

}  // namespace game
