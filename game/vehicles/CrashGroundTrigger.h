#pragma once
// The crash ground's gate, where the player swaps vehicles. The transport truck's tractor driving in is
// parked away and the crushing truck (CrashTruckChoose) appears at crashTruckPosTrans under control; the
// crushing truck driving out is parked away and the transport truck comes back at TruckPosTrans. Swaps are
// at least ThrottleSeconds of real time apart. A vehicle that reaches the gate inside that time is swapped
// as soon as it may be, while it is still in the gate, so the crushing truck never slips out through it.
// Nothing happens until the crash ground's building (buildingName) is built. Only the controlled vehicle's
// own body counts: a trailer backed into the gate, or the rollers, do nothing.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class CrashTruck;
class CrashTruckChoose;
class TruckControl;
class TruckHead;

class CrashGroundTrigger : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<CrashGroundTrigger>& type);
    static constexpr const char* TRUCK_TAG = "Truck";
    static constexpr const char* CRASH_TRUCK_TAG = "CrashTruck";
    /// The key and the least real time between two swaps.
    static constexpr const char* ThrottleKey = "CrashGroundTrigger";
    static constexpr float ThrottleSeconds = 0.5f;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

    /// True once the crash ground's building is built.
    bool IsOpen() const;
    /// The transport truck's tractor the player gets back: the shown truck's, else the one that drove in.
    TruckHead* TransportTruck() const;

    /* FIELDS */
    engine::Ref<CrashTruckChoose> crashTruckChoose;
    /// Where the crushing truck appears (inside the gate).
    engine::Ref<engine::GameObject> crashTruckPosTrans;
    /// Where the transport truck comes back (outside the gate).
    engine::Ref<engine::GameObject> TruckPosTrans;
    /// The player's truck root; found in the scene when unset.
    engine::Ref<TruckControl> truckControl;
    /// The building that opens the crash ground.
    std::string buildingName = "CrashFactory1";

  private:
    void Resolve();
    void TrySwap(engine::Collider& other);
    void DriveIn(TruckHead& head);
    void DriveOut(CrashTruck& truck);

    engine::Ref<TruckHead> parkedHead_;
};

}  // namespace game
