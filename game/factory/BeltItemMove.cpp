/*
 * Rides an item along a route one step at a time. MovePath copies the route's points into
 * tempPath, MoveNext takes the front point and starts a step towards it, and the end of that step
 * calls MoveNext again. When no live point is left, Finish clears the state and runs the callback.
 * StopMove kills the running step, which breaks this chain before Finish is reached.
 */
#include "game/factory/BeltItemMove.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/cars/CarPath.h"
#include "game/cars/TestCarMove.h"

namespace game {

void BeltItemMove::MovePath(CarPath* carPath, std::function<void()> moveEndCallback) {
    StopMove();
    mMoveEndCallback = std::move(moveEndCallback);
    tempPath.clear();
    route_ = nullptr;
    paused_ = false;
    if (carPath == nullptr) {
        engine::Log::Warning("BeltItemMove on '" + Name() + "': no route; the ride ends where it starts");
        endPos_ = transform().Position();
        mIsMoving = true;
        Finish();
        return;
    }
    for (engine::GameObject* p : carPath->Points())
        tempPath.emplace_back(p);
    route_ = &carPath->gameObject();
    // Taken once at the start, so GetEndPos keeps this value even if the belt is moved during the
    // ride.
    endPos_ = tempPath.empty() ? transform().Position() : tempPath.back()->transform().Position();
    gameObject().SetParent(&carPath->gameObject(), true);
    mIsMoving = true;
    MoveNext();
}

void BeltItemMove::PauseMove() {
    paused_ = true;
    if (step_) step_.Pause();
}

void BeltItemMove::ResumeMove() {
    paused_ = false;
    if (step_) step_.Play();
}

void BeltItemMove::StopMove() {
    step_.Kill();
    step_ = {};
    mIsMoving = false;
}

void BeltItemMove::MoveNext() {
    engine::GameObject* point = nullptr;
    // Points destroyed since the ride began read as null and are dropped: with A, a destroyed B
    // and C, the item goes from A straight to C.
    while (!tempPath.empty() && point == nullptr) {
        point = tempPath.front().Get();
        tempPath.erase(tempPath.begin());
    }
    if (point == nullptr) {
        Finish();
        return;
    }
    step_ = TestCarMove::Leg(*this, *point, moveSpeed, [this] { MoveNext(); });
    // A belt paused while this step was being made keeps the item where it is.
    if (paused_) step_.Pause();
}

void BeltItemMove::Finish() {
    step_ = {};
    mIsMoving = false;
    // Lets go only while the item is still under this route; a parent given to it by other code
    // during the ride is kept.
    if (!NeedSetParent && route_ && gameObject().Parent() == route_.Get())
        gameObject().SetParent(nullptr, true);
    route_ = nullptr;
    // The callback may start the next ride: take it out first.
    std::function<void()> done = std::move(mMoveEndCallback);
    mMoveEndCallback = nullptr;
    if (done) done();
}

void BeltItemMove::Reflect(engine::TypeBuilder<BeltItemMove>& type) {
    type.Field("tempPath", &BeltItemMove::tempPath)
        .Field("moveSpeed", &BeltItemMove::moveSpeed)
        .Field("mIsMoving", &BeltItemMove::mIsMoving)
        .Field("NeedSetParent", &BeltItemMove::NeedSetParent);
}

}  // namespace game
