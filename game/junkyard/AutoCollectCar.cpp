/*
 * Runs a truck's round trip: it appears at the start of the inward path, drives a random prepared
 * car to the drop, waits, drives out and vanishes. MoveToJunkYard begins the trip,
 * MoveBackToBrithPoint ends it, and both drive through DrivePath, which holds one tween at a time
 * in drive_. IsMovingOut stays true for the whole trip, while the other two flags tell waiting
 * from leaving.
 */
#include "game/junkyard/AutoCollectCar.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenFacade.h"
#include "game/cars/CarItem.h"
#include "game/cars/CarPath.h"
#include "game/cars/PreparedCarControl.h"
#include "game/cars/TestCarMove.h"
#include "game/core/TansyUtils.h"

namespace game {

using engine::Vec3;

void AutoCollectCar::Awake() {
    Catalogue();
}

// Looks the catalogue up again while the reference is empty, so a catalogue that was not there at
// Awake can still be found later.
PreparedCarControl* AutoCollectCar::Catalogue() {
    if (!preparedCarControl) preparedCarControl = PreparedCarControl::Instance();
    return preparedCarControl.Get();
}

void AutoCollectCar::MoveToJunkYard(std::function<void()> moveEndCallback) {
    if (IsMovingOut) {
        engine::Log::Warning("AutoCollectCar '" + Name() + "': already out; the new trip is dropped");
        return;
    }
    // Placed first because PlaySmoke uses the truck's current position.
    PlaceAtStart(moveInPath.Get());
    PlaySmoke(ArriveSmoke);
    gameObject().SetActive(true);
    IsMovingOut = true;
    IsMovingOutStop = false;
    IsMovingBack = false;

    carGo = nullptr;
    PreparedCarControl* catalogue = Catalogue();
    engine::GameObject* car = catalogue ? catalogue->GetRandomPreparedCar() : nullptr;
    CarItem* item = car ? car->GetComponent<CarItem>() : nullptr;
    if (item == nullptr) {
        engine::Log::Error("AutoCollectCar '" + Name() + "': the catalogue gave no car; the trip runs empty");
        // A car without a CarItem cannot be handed over, so it is destroyed and not left in the
        // scene.
        if (car != nullptr) engine::Runtime::Current()->Destroy(car);
    } else {
        engine::GameObject* mount = mCarParentPointTrans ? mCarParentPointTrans.Get() : &gameObject();
        car->SetParent(mount, false);
        // Clears the template's own offset, rotation and scale, so the car sits exactly on the
        // mount.
        car->transform().SetLocalPosition({0, 0, 0});
        car->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
        car->transform().SetLocalScale({1, 1, 1});
        // Delivered cars start the service line; a template left in another status must not skip steps.
        item->SetCarStatus(CarStatus::Dirty);
        item->IsInTruck = true;
        item->IsWaitingForTransfer = false;
        carGo = item;
    }

    DrivePath(moveInPath.Get(), [this, cb = std::move(moveEndCallback)] {
        // Set before the callback, so a callback that asks IsWaitingAtDrop already gets true when
        // a car is aboard.
        IsMovingOutStop = true;
        if (cb) cb();
    });
}

CarItem* AutoCollectCar::GetCollectCar() const {
    return carGo.Get();
}

bool AutoCollectCar::IsWaitingAtDrop() const {
    // An empty trip also stops at the drop, but without a car it does not count as waiting.
    return IsMovingOut && IsMovingOutStop && !IsMovingBack && carGo.Get() != nullptr;
}

void AutoCollectCar::MoveBackToBrithPoint(std::function<void()> moveEndCallback) {
    // Drops the reference only, so GetCollectCar has to be read before this call.
    carGo = nullptr;
    IsMovingOutStop = false;
    IsMovingBack = true;
    DrivePath(moveOutPath.Get(), [this, cb = std::move(moveEndCallback)] {
        // Runs before Vanish, while IsMovingOut is still true: a MoveToJunkYard made from this
        // callback would be dropped.
        if (cb) cb();
        Vanish();
    });
}

void AutoCollectCar::Vanish() {
    IsMovingOut = false;
    IsMovingBack = false;
    // The smoke is a separate object, so it is spawned before the truck is switched off and does
    // not depend on it.
    PlaySmoke(LeaveSmoke);
    gameObject().SetActive(false);
}

void AutoCollectCar::PlaceAtStart(CarPath* path) {
    if (path == nullptr) return;
    engine::Transform& me = transform();
    const Vec3 start = path->transform().Position();
    const std::vector<engine::GameObject*> points = path->Points();
    me.SetPosition(start);
    for (engine::GameObject* p : points) {
        Vec3 ahead = p->transform().Position() - start;
        // Height is ignored so the truck starts level. From the origin with points (0,0,0) and
        // (3,1,4), the first is too close to give a direction; the second gives (3,0,4) and the
        // forward (0.6,0,0.8).
        ahead.y = 0;
        if (glm::length(ahead) > 1e-3f) {
            me.SetForward(glm::normalize(ahead));
            break;
        }
    }
}

// Replaces any drive under way and calls `done` at the end. With no usable path `done` runs at
// once, before this method returns, so callers set their flags first.
void AutoCollectCar::DrivePath(CarPath* path, std::function<void()> done) {
    StopDrive();
    std::vector<Vec3> points;
    if (path != nullptr) {
        for (engine::GameObject* p : path->Points())
            points.push_back(p->transform().Position());
    }
    float length = 0;
    Vec3 from = transform().Position();
    for (const Vec3& p : points) {
        // Includes the leg from the truck to the first point. From the origin through (0,0,3) and
        // (4,0,3) the length is 7, which at speed 2 takes 3.5 seconds.
        length += glm::length(p - from);
        from = p;
    }
    // The negated comparison also catches NaN, so the division below has a positive, finite
    // divisor.
    if (points.empty() || !(moveSpeed > 0) || !std::isfinite(moveSpeed)) {
        engine::Log::Warning("AutoCollectCar '" + Name() +
                             "': no usable path; the drive ends where it starts");
        if (done) done();
        return;
    }
    engine::PathOptions options;
    options.lookAhead = steerLookAhead;
    drive_ = engine::tween::Path(&gameObject(), std::move(points), length / moveSpeed, options)
                 .SetEase(engine::Ease::Linear)
                 .OnComplete([this, cb = std::move(done)] {
                     // Cleared before the callback, which may start the next drive; clearing
                     // afterwards would lose that drive's handle.
                     drive_ = {};
                     if (cb) cb();
                 });
}

void AutoCollectCar::StopDrive() {
    drive_.Kill();
    drive_ = {};
}

void AutoCollectCar::PlaySmoke(const char* resource) const {
    engine::GameObject* fx = TansyUtils::InstantiateTemplate(resource);
    // Smoke is decoration, so a missing effect is logged and the trip goes on.
    if (fx == nullptr) {
        engine::Log::Warning(std::string("AutoCollectCar: no effect ") + resource + "; skipped");
        return;
    }
    fx->transform().SetPosition(transform().Position());
}

// Exposes the trip flags and the carried car along with the path and speed settings.
void AutoCollectCar::Reflect(engine::TypeBuilder<AutoCollectCar>& type) {
    type.Field("moveInPath", &AutoCollectCar::moveInPath)
        .Field("moveOutPath", &AutoCollectCar::moveOutPath)
        .Field("mCarParentPointTrans", &AutoCollectCar::mCarParentPointTrans)
        .Field("testCarMove", &AutoCollectCar::testCarMove)
        .Field("preparedCarControl", &AutoCollectCar::preparedCarControl)
        .Field("carGo", &AutoCollectCar::carGo)
        .Field("IsMovingOut", &AutoCollectCar::IsMovingOut)
        .Field("IsMovingOutStop", &AutoCollectCar::IsMovingOutStop)
        .Field("IsMovingBack", &AutoCollectCar::IsMovingBack)
        .Field("moveSpeed", &AutoCollectCar::moveSpeed)
        .Field("steerLookAhead", &AutoCollectCar::steerLookAhead);
}

}  // namespace game
