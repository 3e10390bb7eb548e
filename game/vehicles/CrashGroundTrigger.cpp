/*
 * Both trigger callbacks lead to TrySwap, which drops contacts that do not count and then picks
 * the direction: a collider with the tractor's marker goes to DriveIn, any other to DriveOut if it
 * belongs to a controlled crushing truck. DriveIn remembers the tractor it parks, and DriveOut
 * falls back on it when the truck root names no current one. In both directions the old vehicle
 * gives up control before the new one gets it.
 */
#include "game/vehicles/CrashGroundTrigger.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/core/GameData.h"
#include "game/core/TansyUtils.h"
#include "game/vehicles/CrashTruck.h"
#include "game/vehicles/CrashTruckChoose.h"
#include "game/vehicles/TruckControl.h"
#include "game/vehicles/TruckHead.h"
#include "game/vehicles/TruckHeadGo.h"

namespace game {

void CrashGroundTrigger::Awake() {
    Resolve();
    if (!crashTruckChoose)
        engine::Log::Warning("CrashGroundTrigger on '" + Name() + "': no CrashTruckChoose yet");
}

// Fills only the references still unset, so those given by the scene are kept.
void CrashGroundTrigger::Resolve() {
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr) return;
    if (!crashTruckChoose) crashTruckChoose = rt->FindObjectOfType<CrashTruckChoose>(true);
    if (!truckControl) truckControl = rt->FindObjectOfType<TruckControl>(true);
}

bool CrashGroundTrigger::IsOpen() const {
    // An empty name ties the gate to no building, so it is open from the start.
    return buildingName.empty() || GameData::GetBuildingData(buildingName) == BuildingStatus::Builded;
}

TruckHead* CrashGroundTrigger::TransportTruck() const {
    // The truck shop may have swapped the parked truck for another level's meanwhile.
    if (const TruckControl* control = truckControl.Get())
        if (TruckHead* head = control->CurrentTruckHead()) return head;
    return parkedHead_.Get();
}

void CrashGroundTrigger::OnTriggerEnter(engine::Collider& other) {
    TrySwap(other);
}

// Retries what the throttle refused on entry: a vehicle arriving 0.2 s after a swap is turned
// down, then taken by a later stay call once 0.5 s have passed.
void CrashGroundTrigger::OnTriggerStay(engine::Collider& other) {
    TrySwap(other);
}

void CrashGroundTrigger::TrySwap(engine::Collider& other) {
    if (!other.CompareTag(TRUCK_TAG) || !IsOpen()) return;
    // Unset ones are looked for again: the chooser may sit later in the scene than the gate.
    if (!crashTruckChoose || !truckControl) Resolve();
    // Only the chooser is required; without a truck root, TransportTruck still has the parked
    // tractor to return.
    if (!crashTruckChoose) return;
    // The tractor's own collider carries the marker; the trailer, also tagged, does not.
    if (other.GetComponent<TruckHeadGo>() != nullptr) {
        TruckHead* head = other.GetComponentInParent<TruckHead>();
        if (head == nullptr || !head->isControl) return;
        // Asked last, so contacts that cannot swap never reach the throttle. Both directions share
        // the key, which keeps a drive-out from following a drive-in at once.
        if (!TansyUtils::CanClick(ThrottleKey, ThrottleSeconds)) return;
        DriveIn(*head);
        return;
    }
    // A tagged trailer gets this far too; with no CrashTruck on it or its parents, it ends at the
    // null check.
    CrashTruck* truck = other.GetComponentInParent<CrashTruck>();
    if (truck == nullptr || !truck->isControl) return;
    if (!TansyUtils::CanClick(ThrottleKey, ThrottleSeconds)) return;
    DriveOut(*truck);
}

void CrashGroundTrigger::DriveIn(TruckHead& head) {
    CrashTruckChoose* choose = crashTruckChoose.Get();
    if (choose == nullptr) return;
    parkedHead_ = &head;
    head.StopControl();
    choose->Show(crashTruckPosTrans.Get());
    // Show returns nothing, so the chooser's current truck is what tells whether one came.
    if (choose->Current() == nullptr) {
        // No crushing truck to drive: the player keeps the transport truck.
        engine::Log::Error("CrashGroundTrigger: no crushing truck came; the transport truck drives on");
        head.StartControl(nullptr);
    }
}

void CrashGroundTrigger::DriveOut(CrashTruck& truck) {
    // Looked up before anything is stopped, so the early return leaves the crushing truck under
    // control.
    TruckHead* head = TransportTruck();
    if (head == nullptr) {
        // Leaving the player with no vehicle at all would be worse than staying in this one.
        engine::Log::Error("CrashGroundTrigger: no transport truck to give back; the crushing truck stays");
        return;
    }
    // Hide stops whichever truck the chooser currently shows, so it is used only when that is this
    // one; another truck is stopped directly.
    if (CrashTruckChoose* choose = crashTruckChoose.Get(); choose != nullptr && choose->Current() == &truck) {
        choose->Hide();
    } else {
        truck.StopControl();
    }
    if (const engine::GameObject* spot = TruckPosTrans.Get()) {
        head->StartControlAt(spot->transform().Position(), spot->transform().Rotation());
    } else {
        head->StartControl(nullptr);
    }
}

void CrashGroundTrigger::Reflect(engine::TypeBuilder<CrashGroundTrigger>& type) {
    type.Field("crashTruckChoose", &CrashGroundTrigger::crashTruckChoose)
        .Field("crashTruckPosTrans", &CrashGroundTrigger::crashTruckPosTrans)
        .Field("TruckPosTrans", &CrashGroundTrigger::TruckPosTrans)
        .Field("truckControl", &CrashGroundTrigger::truckControl)
        .Field("buildingName", &CrashGroundTrigger::buildingName);
}

}  // namespace game
