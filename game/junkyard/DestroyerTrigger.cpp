/*
 * Tracks the truck's colliders through the zone and turns its stay into timed unloads. The enter
 * and exit handlers keep the count, the flag and the trailer reference in step. Update reads them
 * each frame, passes the joystick, interval and building checks, then asks the trailer for a car
 * and hands it to the crusher in the callback.
 */
#include "game/junkyard/DestroyerTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/buildings/BuildingName.h"
#include "game/buildings/PadInput.h"
#include "game/cars/CarItem.h"
#include "game/core/GameData.h"
#include "game/junkyard/Destroyer.h"
#include "game/vehicles/JoystickControl.h"
#include "game/vehicles/TruckTrailer.h"

namespace game {

namespace {

float GameNow() {
    const engine::Runtime* rt = engine::Runtime::Current();
    return rt != nullptr ? static_cast<float>(rt->clock().Time()) : 0.0f;
}

}  // namespace

void DestroyerTrigger::Awake() {
    if (destroyer.Get() == nullptr) destroyer = gameObject().GetComponentInParent<Destroyer>();
}

void DestroyerTrigger::OnDisable() {
    trucksInside_ = 0;
    isTruckTriggering = false;
    truckTrailer = nullptr;
}

void DestroyerTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!PadInput::IsTruck(other)) return;
    ++trucksInside_;
    isTruckTriggering = true;
    // A collider that leads to no trailer leaves the one already found in place.
    if (TruckTrailer* trailer = CarItem::TrailerOf(other)) truckTrailer = trailer;
}

void DestroyerTrigger::OnTriggerExit(engine::Collider& other) {
    if (!PadInput::IsTruck(other)) return;
    if (trucksInside_ > 0) --trucksInside_;
    // With two truck colliders inside, the first exit brings the count from 2 to 1 and the trailer
    // stays known; the second brings it to 0 and clears it.
    if (trucksInside_ == 0) {
        isTruckTriggering = false;
        truckTrailer = nullptr;
    }
}

bool DestroyerTrigger::CrusherBuilt() {
    BuildingName* name = gameObject().GetComponentInParent<BuildingName>();
    // A zone outside any building (tests, a prop) always works.
    if (name == nullptr) return true;
    return GameData::GetBuildingData(name->GetBuildingName()) == BuildingStatus::Builded;
}

void DestroyerTrigger::Update() {
    if (!isTruckTriggering) return;
    TruckTrailer* trailer = truckTrailer.GetAlive();
    if (trailer == nullptr || PadInput::IsDragging(joystickControl)) return;
    const float now = GameNow();
    if (now - lastUnloadTime <= unloadingInterval) return;
    // Stamped before the building check and before any car comes off, so a fruitless attempt also
    // waits out the interval. With 0.3 and a last attempt at 10.0, a frame at 10.2 returns and one
    // at 10.4 tries again.
    lastUnloadTime = now;
    if (!CrusherBuilt()) return;
    const engine::Ref<Destroyer> target = destroyer;
    trailer->GetOffTruck(needCarStatus, [target](CarItem* car) {
        if (car == nullptr) return;
        if (Destroyer* d = target.Get()) d->AddDestoryCar(car);
    });
}

void DestroyerTrigger::Reflect(engine::TypeBuilder<DestroyerTrigger>& type) {
    type.Field("joystickControl", &DestroyerTrigger::joystickControl)
        .Field("destroyer", &DestroyerTrigger::destroyer)
        .Field("isTruckTriggering", &DestroyerTrigger::isTruckTriggering)
        .Field("unloadingInterval", &DestroyerTrigger::unloadingInterval)
        .Field("truckTrailer", &DestroyerTrigger::truckTrailer)
        .Field("lastUnloadTime", &DestroyerTrigger::lastUnloadTime)
        .Field("needCarStatus", &DestroyerTrigger::needCarStatus);
}

}  // namespace game
