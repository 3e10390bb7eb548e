/*
 * Runs a drive as a chain of tweened legs. MovePath copies the route's points into tempPath,
 * parents the car to the route's object and calls MoveNext, which takes one point off the list and
 * starts a Leg whose completion calls MoveNext again. When no point is left, Finish clears the
 * state and runs the callback. StopMove breaks the chain by killing the current leg.
 */
#include "game/cars/TestCarMove.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenFacade.h"
#include "game/cars/CarPath.h"

namespace game {

using engine::Vec3;

void TestCarMove::MovePath(CarPath* carPath, std::function<void()> moveEndCallback) {
    StopMove();
    mMoveEndCallback = std::move(moveEndCallback);
    tempPath.clear();
    route_ = nullptr;
    // Without a route the callback runs inside this call, before MovePath returns.
    if (carPath == nullptr) {
        engine::Log::Warning("TestCarMove on '" + Name() + "': no route; the drive ends where it starts");
        endPos_ = transform().Position();
        mIsMoving = true;
        Finish();
        return;
    }
    for (engine::GameObject* p : carPath->Points())
        tempPath.emplace_back(p);
    route_ = &carPath->gameObject();
    // Captured once, so a route that moves during the drive does not change it.
    endPos_ = tempPath.empty() ? transform().Position() : tempPath.back()->transform().Position();
    gameObject().SetParent(&carPath->gameObject(), true);
    mIsMoving = true;
    MoveNext();
}

// The car stays under the route's object, and the remaining points and the callback are kept until
// the next MovePath replaces them.
void TestCarMove::StopMove() {
    step_.Kill();
    step_ = {};
    mIsMoving = false;
}

Vec3 TestCarMove::GetEndPos() const {
    return endPos_;
}

void TestCarMove::MoveNext() {
    engine::GameObject* point = nullptr;
    // Points whose reference has gone null are skipped, so a route with none left ends the drive.
    while (!tempPath.empty() && point == nullptr) {
        point = tempPath.front().Get();
        tempPath.erase(tempPath.begin());
    }
    if (point == nullptr) {
        Finish();
        return;
    }
    step_ = Leg(*this, *point, MoveSpeed, [this] { MoveNext(); });
}

engine::Tween TestCarMove::Leg(engine::Component& mover, const engine::GameObject& point, float speed,
                               std::function<void()> done) {
    engine::GameObject& go = mover.gameObject();
    const engine::GameObject* parent = go.Parent();
    const Vec3 world = point.transform().Position();
    const Vec3 local = parent ? parent->transform().InverseTransformPoint(world) : world;
    const float distance = glm::length(local - go.transform().LocalPosition());
    // A leg of 10 units at speed 20 takes 0.5 s after the 0.1 s turn; a zero, negative or
    // non-finite speed gives a move of 0 s.
    const float seconds = speed > 0 && std::isfinite(speed) ? distance / speed : 0.0f;

    engine::Sequence seq = engine::tween::Sequence(&mover);
    // Looking at a point the mover stands on has no direction: it would snap its rotation.
    if (glm::length(world - go.transform().Position()) > 1e-3f)
        seq.Append(engine::tween::LookAt(&go, world, TurnSeconds).SetEase(engine::Ease::Linear));
    seq.Append(engine::tween::LocalMove(&go, local, seconds).SetEase(engine::Ease::Linear));
    seq.OnComplete(std::move(done));
    return seq;
}

void TestCarMove::Finish() {
    step_ = {};
    mIsMoving = false;
    // A car that was given another parent during the drive keeps it.
    if (!NeedSetParent && route_ && gameObject().Parent() == route_.Get())
        gameObject().SetParent(nullptr, true);
    route_ = nullptr;
    // The callback may start the next drive: take it out first.
    std::function<void()> done = std::move(mMoveEndCallback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    mMoveEndCallback = nullptr;
    if (done) done();
}

void TestCarMove::Reflect(engine::TypeBuilder<TestCarMove>& type) {
    type.Field("tempPath", &TestCarMove::tempPath)
        .Field("MoveSpeed", &TestCarMove::MoveSpeed)
        .Field("mIsMoving", &TestCarMove::mIsMoving)
        .Field("NeedSetParent", &TestCarMove::NeedSetParent);
}

}  // namespace game
