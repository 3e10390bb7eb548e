/*
 * Walks a pooled figure through a list of world points and acts when the last is reached. The
 * public walk methods build the list and give it to Walk, which drops the walk in progress and
 * calls Move. Move takes one point off, plays a turn and a step towards it, and is called again
 * when they complete, until the list is empty. InitCustomer has to run on each reuse, because
 * flags such as isMovingOut outlive the trip to the pool.
 */
#include "game/sales/Customer.h"

#include <cmath>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenFacade.h"
#include "game/core/PoolManager.h"
#include "game/core/TansyUtils.h"

namespace game {

using engine::Vec3;

void Customer::Awake() {
    if (!animator) animator = gameObject().GetComponentInChildren<engine::Animator>(true);
    // Added here and not in InitCustomer, which runs on each reuse and would stack another shine
    // on the same object.
    if (IsBigBuyer) TansyUtils::InstantiateTemplate(VipEffectPath, &gameObject());
}

void Customer::OnDisable() {
    step_.Kill();
    step_ = {};
    turn_.Kill();
    turn_ = {};
    tempPath.clear();
    // The callback is dropped without being run: a customer put away halfway has not arrived, so
    // nothing may be sold to it.
    mMoveEndCallback = nullptr;
    mIsMoving = false;
}

void Customer::InitCustomer(engine::GameObject* standPoint) {
    step_.Kill();
    step_ = {};
    turn_.Kill();
    turn_ = {};
    tempPath.clear();
    mMoveEndCallback = nullptr;
    mStandPoint = standPoint;
    mIsMoving = false;
    // Still true on a customer that left the line earlier. Left set, it would walk in with the sad
    // walk and be pooled on reaching its place.
    isMovingOut = false;
    isStandingBuyPoint = false;
    totalMoney = TansyUtils::RandomInt(20, 49);
    PlayState(IdleState);
}

void Customer::MoveToStopPoint(const std::vector<Vec3>& via, const Vec3& faceAfter) {
    std::vector<Vec3> points = via;
    if (engine::GameObject* stand = mStandPoint.Get()) points.push_back(stand->transform().Position());
    Walk(std::move(points), nullptr);
    // Set after Walk, which zeroes it. The height is dropped so that the final turn is about the
    // vertical only.
    faceAfter_ = {faceAfter.x, 0, faceAfter.z};
}

void Customer::MoveToBuyPoint(const Vec3& buyPoint, std::function<void()> moveEndCallback,
                              const std::vector<Vec3>& via) {
    isStandingBuyPoint = true;
    std::vector<Vec3> points = via;
    points.push_back(buyPoint);
    Walk(std::move(points), std::move(moveEndCallback));
}

void Customer::Leave(const Vec3& outPoint, const std::vector<Vec3>& via) {
    // Set before Walk, because Move runs inside that call and chooses the sad walk from this flag.
    isMovingOut = true;
    std::vector<Vec3> points = via;
    points.push_back(outPoint);
    Walk(std::move(points), nullptr);
}

void Customer::ToDrive() {
    ReturnToPool();
}

void Customer::Buy() {
    PlayState(VictoryIdleState);
    TansyUtils::InstantiateTemplate(BuyEffectPath, &gameObject());
}

bool Customer::HandleMessage(std::string_view name, std::string_view) {
    if (name != "Buy") return false;
    Buy();
    return true;
}

void Customer::Walk(std::vector<Vec3> points, std::function<void()> moveEndCallback) {
    // The old sequence has to stop first, or its completion would call Move and take points off
    // the new path.
    step_.Kill();
    step_ = {};
    turn_.Kill();
    turn_ = {};
    faceAfter_ = {0, 0, 0};
    tempPath = std::move(points);
    mMoveEndCallback = std::move(moveEndCallback);
    Move();
}

void Customer::Move() {
    if (tempPath.empty()) {
        step_ = {};
        mIsMoving = false;
        PlayState(IdleState);
        isStandingBuyPoint = false;
        // The callback may start the next walk, or pool the customer: take it out first.
        std::function<void()> done = std::move(mMoveEndCallback);
        mMoveEndCallback = nullptr;
        if (isMovingOut) {
            ReturnToPool();
        } else if (glm::length(faceAfter_) > 1e-3f) {
            turn_ = engine::tween::LookAt(&gameObject(), transform().Position() + faceAfter_, TurnSeconds);
        }
        if (done) done();
        return;
    }
    PlayState(isMovingOut ? SadWalkState : WalkingState);
    mIsMoving = true;
    const Vec3 target = tempPath.front();
    // Taken off before the step starts, so tempPath holds the points after the current target.
    tempPath.erase(tempPath.begin());

    engine::GameObject& self = gameObject();
    const Vec3 here = self.transform().Position();
    const float distance = glm::length(target - here);
    // At speed 8, a point 12 units away takes 1.5 seconds. A zero, negative or non-finite speed
    // gives 0 seconds instead of a division that makes no sense.
    const float seconds = moveSpeed > 0 && std::isfinite(moveSpeed) ? distance / moveSpeed : 0.0f;
    engine::Sequence seq = engine::tween::Sequence(this);
    // A person turns about the vertical only; a point underfoot has no direction and would snap the turn.
    const Vec3 ahead{target.x, here.y, target.z};
    if (glm::length(ahead - here) > 1e-3f)
        seq.Append(engine::tween::LookAt(&self, ahead, TurnSeconds).SetEase(engine::Ease::Linear));
    seq.Append(engine::tween::Move(&self, target, seconds).SetEase(engine::Ease::Linear));
    // Each finished step starts the next one. For a path of two points Move runs three times, the
    // third finding the list empty and handling the arrival.
    seq.OnComplete([this] { Move(); });
    step_ = seq;
}

void Customer::PlayState(const char* state) {
    engine::Animator* a = animator.Get();
    // Playing the state it is in would restart the cycle at every point of a walk.
    if (a != nullptr && !a->IsInState(state)) a->Play(state);
}

void Customer::ReturnToPool() {
    step_.Kill();
    step_ = {};
    mIsMoving = false;
    if (PoolManager* pool = PoolManager::Instance()) {
        pool->RecycleObj(&gameObject());
    } else if (engine::Runtime* rt = engine::Runtime::Current()) {
        rt->Destroy(&gameObject());
    }
}

void Customer::Reflect(engine::TypeBuilder<Customer>& type) {
    type.Field("animator", &Customer::animator)
        .Field("mStandPoint", &Customer::mStandPoint)
        .Field("totalMoney", &Customer::totalMoney)
        .Field("IsBigBuyer", &Customer::IsBigBuyer)
        .Field("mIsMoving", &Customer::mIsMoving)
        .Field("isMovingOut", &Customer::isMovingOut)
        .Field("isStandingBuyPoint", &Customer::isStandingBuyPoint)
        .Field("moveSpeed", &Customer::moveSpeed)
        .Field("tempPath", &Customer::tempPath);
}

}  // namespace game
