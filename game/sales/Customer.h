#pragma once
// A walking customer of a car shop: it walks point by point (turning to each point, then moving there at
// moveSpeed), stands in the shop's line, walks to the car it buys and drives it away. Customers are pooled:
// driving away, or leaving the line, hands the object back to the pool. VIP customers (IsBigBuyer, set in
// their template) shine and pay the car shop a bonus.

#include <functional>
#include <string_view>
#include <vector>

#include "engine/anim/AnimFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/tween/Tween.h"

namespace game {

class Customer : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<Customer>& type);
    /// Seconds a customer takes to turn towards the next point.
    static constexpr float TurnSeconds = 0.1f;
    /// The animator's states.
    static constexpr const char* IdleState = "Idle";
    static constexpr const char* WalkingState = "Walking";
    static constexpr const char* SadWalkState = "Sad Walk";
    static constexpr const char* VictoryIdleState = "Victory Idle";
    /// Effects made under the customer: the VIP shine (on creation) and the cheer of Buy.
    static constexpr const char* VipEffectPath = "Effect/Prefabs/Effect_shine_vip";
    static constexpr const char* BuyEffectPath = "Effect/Prefabs/Effect_Soldier_GetGun";

    /// Finds the animator (on this object or below); a VIP gets its shine.
    void Awake() override;
    /// A customer put away (pooled, or its line gone) stops walking and forgets where it was going.
    void OnDisable() override;

    /* THE LINE */
    /// A fresh customer for `standPoint`: not walking, not leaving, idle, and a purse of 20 to 49.
    void InitCustomer(engine::GameObject* standPoint);
    /// Walks through `via` (world points) to its stand point, and there turns to face `faceAfter` (a world
    /// direction; zero keeps the way it walked in).
    void MoveToStopPoint(const std::vector<engine::Vec3>& via = {},
                         const engine::Vec3& faceAfter = {0, 0, 0});
    /// Walks through `via` to `buyPoint`; `moveEndCallback` runs on arrival.
    void MoveToBuyPoint(const engine::Vec3& buyPoint, std::function<void()> moveEndCallback,
                        const std::vector<engine::Vec3>& via = {});
    /// Leaves through `via` for `outPoint` with a sad walk, and is pooled there.
    void Leave(const engine::Vec3& outPoint, const std::vector<engine::Vec3>& via = {});
    /// Gets into the bought car: the customer goes back to the pool.
    void ToDrive();
    /// True while walking.
    bool IsMoving() const { return mIsMoving; }
    /// Cheers ("Victory Idle" and a burst of confetti).
    void Buy();
    /// "Buy" from animation events and scene messages.
    bool HandleMessage(std::string_view name, std::string_view argument) override;

    /* FIELDS */
    engine::Ref<engine::Animator> animator;
    /// Its place in the line.
    engine::Ref<engine::GameObject> mStandPoint;
    /// Coins in its purse (the sale does not use them).
    int totalMoney = 50;
    /// A VIP customer; set in the template.
    bool IsBigBuyer = false;
    bool mIsMoving = false;
    bool isMovingOut = false;
    bool isStandingBuyPoint = false;
    /// Units a second in world space.
    float moveSpeed = 8;
    std::function<void()> mMoveEndCallback;
    /// The world points still to walk to.
    std::vector<engine::Vec3> tempPath;

  private:
    void Walk(std::vector<engine::Vec3> points, std::function<void()> moveEndCallback);
    void Move();
    void PlayState(const char* state);
    void ReturnToPool();

    engine::Tween step_;
    engine::Tween turn_;
    engine::Vec3 faceAfter_{0, 0, 0};
};

}  // namespace game
