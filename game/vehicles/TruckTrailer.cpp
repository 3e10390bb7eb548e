/*
 * Tracks which cars occupy a trailer's seats, moves them on and off, and keeps the trailer in step
 * with its tractor. A car passes from GetOnTruck through Seat to Settle, and later from
 * GetOffTruck through leaving_ to Arrived, which hands it to the caller's callback. carItemDic
 * holds seated and climbing cars, leaving_ those on their way off, and CountsChanged publishes the
 * room left. Init has to come before seating, because InitReal clears the seat map. Steps that
 * finish later capture Refs and check them again, since the trailer or car may be gone by then.
 */
#include "game/vehicles/TruckTrailer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenFacade.h"
#include "game/cars/CarItem.h"
#include "game/cars/CarPath.h"
#include "game/cars/TestCarMove.h"
#include "game/core/GameData.h"
#include "game/monetization/AdManager.h"
#include "game/platform/QZApplication.h"
#include "game/tasks/ShowPointControl.h"
#include "game/vehicles/JoystickControl.h"
#include "game/vehicles/TruckControl.h"
#include "game/vehicles/TruckHead.h"

namespace game {

using engine::Vec3;

// References already set by scene data are kept; the object's own components fill in only what is
// empty. A tractor from scene data goes through SetTruckHead so that the rest pose is measured
// now, while the rig still stands as placed.
void TruckTrailer::Awake() {
    StorageBase::Awake();
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    if (!mHingeJoint) mHingeJoint = GetComponent<engine::HingeJoint>();
    FindJoystick();
    if (TruckHead* head = mTruckHead.Get()) SetTruckHead(head);
}

// Raising a negative capacity to 0 leaves the seat loops with nothing to visit. A shortage of stop
// points is only reported, because AnchorFor falls back to the trailer's own object.
void TruckTrailer::InitReal() {
    carItemDic.clear();
    if (MaxCapacity < 0) {
        engine::Log::Warning("TruckTrailer on '" + Name() + "': MaxCapacity " + std::to_string(MaxCapacity) +
                             " is below 0; the trailer has no seats");
        MaxCapacity = 0;
    }
    if (static_cast<int>(mStopPointList.size()) < MaxCapacity) {
        engine::Log::Warning("TruckTrailer on '" + Name() + "': " + std::to_string(MaxCapacity) +
                             " seats but " + std::to_string(mStopPointList.size()) +
                             " stop points; cars without one ride on the trailer itself");
    }
    EmptyCount = GetEmptyCount();
}

void TruckTrailer::Start() {
    FindJoystick();
}

void TruckTrailer::FindJoystick() {
    JoystickControl::Resolve(joystickControl);
}

// Without a joystick the trailer counts as not driving, so FixedUpdate holds it still.
bool TruckTrailer::TractorDriving() const {
    const JoystickControl* joystick = joystickControl.Get();
    return joystick != nullptr && joystick->IsDrag() && GameData::Instance().IsCanMove();
}

void TruckTrailer::FixedUpdate() {
    const bool driving = TractorDriving();
    // The motor works against the bend and in proportion to it: at 40 degrees with a forceRatio of
    // 1 the target is -40, at -40 degrees it is 40. The comparison is strict, so at exactly 30
    // degrees the motor stays off.
    if (engine::HingeJoint* hinge = mHingeJoint.Get()) {
        tempAngle = hinge->angle();
        if (std::abs(tempAngle) > StraightenAngle && driving) {
            hinge->useMotor = true;
            hinge->motor.targetVelocity = -tempAngle * forceRatio;
        } else {
            hinge->useMotor = false;
        }
    }
    // The rig stops dead when the player lets go (or a camera show holds the tractor).
    if (!driving) {
        // Repeated on every fixed step without driving, so speed picked up from the hinge or a
        // collision does not carry over.
        if (engine::Rigidbody* body = rb.Get()) {
            body->SetVelocity(Vec3(0, 0, 0));
            body->SetAngularVelocity(Vec3(0, 0, 0));
        }
    }
}

// Refs of destroyed cars read as null, which is how losses are noticed here. Counts and the saved
// record are refreshed once after both sweeps, however many cars went.
void TruckTrailer::Update() {
    bool changed = false;
    for (auto it = carItemDic.begin(); it != carItemDic.end();) {
        if (it->second.Get() == nullptr) {
            it = carItemDic.erase(it);
            CurrentCount = std::max(0, CurrentCount - 1);
            changed = true;
        } else {
            ++it;
        }
    }
    // Callbacks are collected first and run last: one of them may call GetOffTruck again, which
    // adds to leaving_ and would upset the loop over it. By then the counts are also up to date.
    std::vector<std::function<void(CarItem*)>> lost;
    for (auto it = leaving_.begin(); it != leaving_.end();) {
        if (it->car.Get() == nullptr) {
            lost.push_back(std::move(it->callback));
            it = leaving_.erase(it);
            tempMovingCount = std::max(0, tempMovingCount - 1);
            changed = true;
        } else {
            ++it;
        }
    }
    if (changed) {
        CountsChanged();
        SaveCars();
    }
    for (auto& callback : lost) {
        if (callback) callback(nullptr);
    }
}

int TruckTrailer::GetEmptyCount() const {
    // A car climbing off still takes up room: with 6 seats, 3 cars aboard and 1 on its way off, 2
    // remain. Cars riding above the last seat can push the result below 0.
    return MaxCapacity - CurrentCount - tempMovingCount;
}

int TruckTrailer::GetEmptyStopPointIndex() const {
    // The count is checked before the map because a seat can be vacant while its room is still
    // held. With 3 seats, 2 cars seated and 1 climbing off, one index is free in the map, yet the
    // answer is -1.
    if (GetEmptyCount() <= 0) return -1;
    for (int i = 0; i < MaxCapacity; ++i) {
        const auto it = carItemDic.find(i);
        if (it == carItemDic.end() || it->second.Get() == nullptr) return i;
    }
    return -1;
}

engine::GameObject* TruckTrailer::GetEmptyStopPoint(int index) const {
    if (index == -1) index = GetEmptyStopPointIndex();
    // If no seat was found above, index is still -1 and is turned away here, as is a seat that has
    // no stop point.
    if (index < 0 || index >= static_cast<int>(mStopPointList.size())) return nullptr;
    return mStopPointList[static_cast<size_t>(index)].Get();
}

CarItem* TruckTrailer::GetCarOnSeat(int index) const {
    const auto it = carItemDic.find(index);
    return it == carItemDic.end() ? nullptr : it->second.Get();
}

// The map is ordered by key, which gives the seat order, with cars above the last seat following
// the regular ones.
std::vector<CarItem*> TruckTrailer::CarsAboard() const {
    std::vector<CarItem*> out;
    for (const auto& [index, ref] : carItemDic) {
        if (CarItem* car = ref.Get()) out.push_back(car);
    }
    for (const Leaving& l : leaving_) {
        if (CarItem* car = l.car.Get()) out.push_back(car);
    }
    return out;
}

void TruckTrailer::SaveCars() {
    // A trailer that is no player's truck's (a test rig, a prop) keeps no record.
    if (TruckControl* owner = GetComponentInParent<TruckControl>()) owner->SaveData();
}

void TruckTrailer::SeatRestored(CarItem* carItem) {
    if (carItem == nullptr) return;
    // Has to come before the seat search: a first initialisation after seating would wipe the map
    // and lose the car.
    Init();
    int seat = 0;
    while (seat < MaxCapacity && GetCarOnSeat(seat) != nullptr)
        ++seat;
    // Keys from MaxCapacity upward stand for places above the last seat. With 4 seats and keys 0
    // to 4 taken, the car gets key 5.
    if (seat >= MaxCapacity) {
        seat = MaxCapacity;
        while (carItemDic.count(seat))
            ++seat;
        engine::Log::Warning("TruckTrailer on '" + Name() + "': " + std::to_string(MaxCapacity) +
                             " seats for more cars; '" + carItem->Name() +
                             "' rides on above the last seat until it is unloaded");
    }
    carItemDic[seat] = engine::Ref<CarItem>(carItem);
    ++CurrentCount;
    carItem->IsInTruck = true;
    carItem->IsWaitingForTransfer = false;
    Settle(seat, *carItem);
    CountsChanged();
}

void TruckTrailer::CountsChanged() {
    // Written before the event is raised, so a listener that reads EmptyCount sees the new value.
    EmptyCount = GetEmptyCount();
    OnStorageCountChange.Raise();
}

// The seat is booked and counted before the car starts to climb, so a second car arriving
// meanwhile cannot pick the same one. Seat finishes the job when the climb ends.
void TruckTrailer::GetOnTruck(CarItem* carItem) {
    if (carItem == nullptr) {
        engine::Log::Warning("TruckTrailer on '" + Name() + "': GetOnTruck without a car");
        return;
    }
    if (carItem->IsInTruck) return;
    const int index = GetEmptyStopPointIndex();
    if (index < 0) return;

    if (carItem->carStatus == CarStatus::Clean) {
        ShowPointControl::FinishLearning(LearningType::GoToCollectCleanCar);
    } else if (carItem->carStatus == CarStatus::Dirty) {
        ShowPointControl::FinishLearning(LearningType::CollectCar);
    }
    if (QZApplication* app = QZApplication::Current())
        app->TapticImpact(QZApplication::TapticImpactType::Light);
    if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitialAdWithAction();

    const engine::Ref<CarItem> car(carItem);
    carItemDic[index] = car;
    ++CurrentCount;
    CountsChanged();
    // Aboard from the moment its seat is taken (the lot it came from forgets it in this same frame).
    SaveCars();

    const engine::Ref<TruckTrailer> self(this);
    // The callback runs when the car has climbed on, possibly after this trailer was destroyed or
    // its cars were taken over. Seat therefore compares the booking again.
    carItem->GetOnTruck(mGetOnTruckPath.Get(), [self, index, car] {
        if (TruckTrailer* trailer = self.Get()) trailer->Seat(index, car);
    });
}

// Places above the last seat share the last usable anchor: with 4 seats and 4 stop points, index 5
// gives anchor 3. A regular seat without a stop point gives the trailer's own object, so the
// result is never null. Pass a real seat index, since -1 would make GetEmptyStopPoint search for a
// free seat.
engine::GameObject* TruckTrailer::AnchorFor(int index) {
    const int anchors = std::min(MaxCapacity, static_cast<int>(mStopPointList.size()));
    if (index >= MaxCapacity && anchors > 0) index = anchors - 1;
    engine::GameObject* anchor = GetEmptyStopPoint(index);
    return anchor != nullptr ? anchor : &gameObject();
}

void TruckTrailer::Seat(int index, const engine::Ref<CarItem>& car) {
    CarItem* item = car.Get();
    // A car that left this seat during the climb, for example through TakeOverCars, must not be
    // attached to this trailer again.
    if (item == nullptr || GetCarOnSeat(index) != item) return;
    item->gameObject().SetParent(AnchorFor(index), true);
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr) return;
    const engine::Ref<TruckTrailer> self(this);
    rt->scheduler().NextFrame(item, [self, index, car] {
        TruckTrailer* trailer = self.Get();
        CarItem* seated = car.Get();
        // Taken off or lost in the meantime: that seat is no longer this car's.
        if (trailer == nullptr || seated == nullptr || trailer->GetCarOnSeat(index) != seated) return;
        trailer->Settle(index, *seated);
    });
}

// Used for cars that finished climbing as well as for those placed at once by SeatRestored and
// TakeOverCars, so it makes no assumption about the current parent or movement.
void TruckTrailer::Settle(int index, CarItem& car) {
    engine::GameObject* anchor = AnchorFor(index);
    if (car.gameObject().Parent() != anchor) car.gameObject().SetParent(anchor, true);
    // Tweens and path movement are stopped before the pose is written; otherwise they could go on
    // moving the car away from its seat.
    engine::tween::KillTarget(&car.gameObject());
    if (TestCarMove* mover = car.testCarMove.Get()) mover->StopMove();
    engine::Transform& t = car.transform();
    // With 4 seats, index 4 sits 1.8 units above the anchor and index 5 sits 3.6; regular seats
    // get 0.
    const float above =
        index >= MaxCapacity ? OverflowRise * static_cast<float>(index - MaxCapacity + 1) : 0.0f;
    t.SetLocalPosition(Vec3(0, above, 0));
    t.SetLocalRotation(engine::Quat(1, 0, 0, 0));
    t.SetLocalScale(Vec3(1, 1, 1));
    // GetOffTruck passes over moving cars, so clearing this is what makes the car available for
    // unloading.
    car.IsMoving = false;
}

// The old trailer is emptied completely before this one is filled, so no car is listed on both
// when the old one announces its counts.
void TruckTrailer::TakeOverCars(TruckTrailer& from) {
    if (&from == this) return;
    // A trailer that has not woken yet would empty its seats when it does.
    Init();
    from.Init();

    std::vector<engine::Ref<CarItem>> aboard;  // in seat order
    std::vector<int> wanted;
    for (const auto& [index, car] : from.carItemDic) {
        if (car.Get() == nullptr) continue;
        aboard.push_back(car);
        wanted.push_back(index);
    }
    std::vector<Leaving> leaving = std::move(from.leaving_);
    from.carItemDic.clear();
    from.leaving_.clear();
    from.CurrentCount = 0;
    from.tempMovingCount = 0;
    from.CountsChanged();

    const auto free = [this](int index) { return index < MaxCapacity && GetCarOnSeat(index) == nullptr; };
    // All cars keep their seats or none do. With 4 seats here and cars wanted on 0, 2 and 5, seat
    // 5 does not exist, so the three close up to 0, 1 and 2.
    bool ownSeats = true;
    for (const int index : wanted)
        ownSeats = ownSeats && free(index);
    int next = 0;  // closing up: the lowest seat the next car may take, so the order holds
    for (size_t i = 0; i < aboard.size(); ++i) {
        int seat = wanted[i];
        if (!ownSeats) {
            while (next < MaxCapacity && !free(next))
                ++next;
            // With 2 seats and three cars, the first two get 0 and 1 and the third gets key 2. The
            // search restarts at MaxCapacity for each further car and skips keys already taken.
            if (next >= MaxCapacity) {
                // Past the seats: above the last one, one over the other.
                next = MaxCapacity;
                while (carItemDic.count(next))
                    ++next;
            }
            seat = next++;
        }
        carItemDic[seat] = aboard[i];
        ++CurrentCount;
        if (seat >= MaxCapacity) {
            engine::Log::Warning("TruckTrailer on '" + Name() + "': " + std::to_string(MaxCapacity) +
                                 " seats for more cars; '" + aboard[i]->Name() +
                                 "' rides on above the last seat until it is unloaded");
        }
        Settle(seat, *aboard[i].Get());
    }

    // Cars on their way off start again from this trailer's route, with their tickets renewed here.
    std::vector<std::function<void(CarItem*)>> lost;
    for (Leaving& l : leaving) {
        CarItem* car = l.car.Get();
        if (car == nullptr) {
            lost.push_back(std::move(l.callback));
            continue;
        }
        // Each trailer numbers its own tickets from 1, so an old number could clash with one in
        // use here. A late arrival reported to the old trailer finds no entry there and is
        // ignored.
        const uint64_t ticket = nextTicket_++;
        leaving_.push_back({l.car, std::move(l.callback), ticket});
        ++tempMovingCount;
        const engine::Ref<TruckTrailer> self(this);
        car->GetOffTruck(mGetOffTruckPath.Get(), [self, ticket] {
            if (TruckTrailer* trailer = self.Get()) trailer->Arrived(ticket);
        });
    }
    CountsChanged();
    SaveCars();
    for (auto& callback : lost) {
        if (callback) callback(nullptr);
    }
}

// Seats are searched in ascending order. The car moves from the seat map to leaving_, one count
// falls as the other rises, and the room left stays the same until Arrived. For that reason no
// count event is raised here.
void TruckTrailer::GetOffTruck(const std::vector<CarStatus>& carStatus,
                               std::function<void(CarItem*)> callback) {
    CarItem* found = nullptr;
    for (auto it = carItemDic.begin(); it != carItemDic.end(); ++it) {
        CarItem* car = it->second.Get();
        if (car == nullptr || car->IsMoving || !CarStatusAccepted(car->carStatus, carStatus)) continue;
        found = car;
        // Erasing invalidates the iterator, so the loop has to end right after it.
        carItemDic.erase(it);
        break;
    }
    if (found == nullptr) {
        if (callback) callback(nullptr);
        return;
    }

    ShowPointControl::FinishLearning(LearningType::GoToWash);
    CurrentCount = std::max(0, CurrentCount - 1);
    ++tempMovingCount;
    EmptyCount = GetEmptyCount();
    const uint64_t ticket = nextTicket_++;
    // The entry is stored before the car is sent off, so Arrived finds its ticket however soon the
    // climb ends.
    leaving_.push_back({engine::Ref<CarItem>(found), std::move(callback), ticket});

    const engine::Ref<TruckTrailer> self(this);
    found->GetOffTruck(mGetOffTruckPath.Get(), [self, ticket] {
        if (TruckTrailer* trailer = self.Get()) trailer->Arrived(ticket);
    });
}

// An unknown ticket means the entry was already dropped by Update or handed on by TakeOverCars,
// and nothing is left to do.
void TruckTrailer::Arrived(uint64_t ticket) {
    const auto it = std::find_if(leaving_.begin(), leaving_.end(),
                                 [ticket](const Leaving& l) { return l.ticket == ticket; });
    if (it == leaving_.end()) return;
    // The entry is taken out of the list before its callback runs, because the callback may
    // request another car and change leaving_. The room is also free by that time.
    Leaving done = std::move(*it);
    leaving_.erase(it);
    tempMovingCount = std::max(0, tempMovingCount - 1);
    CountsChanged();
    if (done.callback) done.callback(done.car.Get());
    // Whoever asked for the car has recorded it by now (a lot as arriving, the crusher as queued).
    SaveCars();
}

void TruckTrailer::SetTruckHead(TruckHead* truckHead) {
    mTruckHead = truckHead;
    // A later tractor does not change the recorded offset, so the trailer hangs behind it just as
    // it did behind the first.
    if (!restKnown_) RecordRestPose();
}

// Stores the trailer's pose relative to the tractor. If the two share one object there is no
// offset to measure, and the pose stays unknown.
void TruckTrailer::RecordRestPose() {
    const TruckHead* head = mTruckHead.Get();
    if (head == nullptr || &head->gameObject() == &gameObject()) return;
    const engine::Transform& h = head->transform();
    restPosition_ = h.InverseTransformPoint(transform().Position());
    restRotation_ = glm::inverse(h.Rotation()) * transform().Rotation();
    restKnown_ = true;
}

void TruckTrailer::FallInLine() {
    const TruckHead* head = mTruckHead.Get();
    if (head == nullptr || &head->gameObject() == &gameObject()) return;
    // Without an earlier measurement the present pose becomes the rest pose, so this first call
    // leaves the trailer where it is.
    if (!restKnown_) RecordRestPose();
    const engine::Transform& h = head->transform();
    const Vec3 p = h.TransformPoint(restPosition_);
    // Normalising removes the rounding error that multiplying quaternions brings in, so the body
    // receives a unit rotation.
    const engine::Quat q = glm::normalize(h.Rotation() * restRotation_);
    // With a rigidbody the pose is set through it and both velocities are cleared, or the old
    // motion would carry the trailer out of line again.
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetPosition(p);
        body->SetRotation(q);
        body->SetVelocity(Vec3(0, 0, 0));
        body->SetAngularVelocity(Vec3(0, 0, 0));
    } else {
        transform().SetPositionAndRotation(p, q);
    }
}

// The seat map, the cars climbing off and the rest pose are not listed, so scene data cannot fill
// them; they are built up at run time.
void TruckTrailer::Reflect(engine::TypeBuilder<TruckTrailer>& type) {
    type.Base<StorageBase>()
        .Field("mTruckHead", &TruckTrailer::mTruckHead)
        .Field("mGetOnTruckPath", &TruckTrailer::mGetOnTruckPath)
        .Field("mGetOffTruckPath", &TruckTrailer::mGetOffTruckPath)
        .Field("mStopPointList", &TruckTrailer::mStopPointList)
        .Field("mHingeJoint", &TruckTrailer::mHingeJoint)
        .Field("rb", &TruckTrailer::rb)
        .Field("tempAngle", &TruckTrailer::tempAngle)
        .Field("joystickControl", &TruckTrailer::joystickControl)
        .Field("forceRatio", &TruckTrailer::forceRatio);
}

}  // namespace game
