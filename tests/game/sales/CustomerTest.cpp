// A customer of the shipped templates walking point by point, turning to each point, its animator's states,
// the pool it goes back to, and what tells a VIP from a normal customer.

#include "game/sales/Customer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/data/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/PoolManager.h"
#include "tests/game/core/ShippedContentFixture.h"

namespace {

using engine::Vec3;
using game::Customer;

// Drives single customers made from the shipped templates, without a shop or a line. Make takes a
// customer from the pool, and the tests then give it one order, such as walking to a car, leaving,
// driving off or cheering, and step frames to compare position, animator state and pooling with
// the expected timing. Since driving off and leaving both return the object to the pool, a later
// Make can hand out the same object, and one test relies on that.
class CustomerTest : public testsupport::ShippedContentFixture {
  protected:
    // Returns null after recording a failure when the template is missing, so callers assert on
    // the result before using it. The object may come from an earlier use; placing it and calling
    // InitCustomer make it ready for a new one.
    Customer* Make(const std::string& templateName, Vec3 at = {0, 0, 0}) {
        const engine::GameObject* original =
            engine::Resources::LoadPrefab("Entities/Prefabs/Customer/" + templateName);
        if (original == nullptr) {
            ADD_FAILURE() << "no template " << templateName;
            return nullptr;
        }
        engine::GameObject* go = game::PoolManager::Instance()->CreatePool(original, nullptr);
        go->transform().SetPosition(at);
        Customer* c = go->GetComponent<Customer>();
        c->InitCustomer(nullptr);
        return c;
    }
    std::string State(const Customer& c) { return c.animator->CurrentState(); }
    // Adding 0.5 rounds to the nearest frame, so a product that falls just short of a whole number
    // does not lose a frame to the cast.
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
};

TEST_F(CustomerTest, WalksPointByPointAtItsSpeedTurningToEachPoint) {
    Customer* c = Make("Customer1");
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->animator);
    int arrivals = 0;
    double arrivedAt = -1;
    // 8 units north, then 8 east: 2 s of walking at 8 units a second and two turns of 0.1 s.
    c->MoveToBuyPoint({8, 0, 8},
                      [&] {
                          ++arrivals;
                          arrivedAt = runtime->clock().Time();
                      },
                      {{0, 0, 8}});
    EXPECT_TRUE(c->IsMoving());
    // The flag is true while the customer is on its way and false once it has arrived.
    EXPECT_TRUE(c->isStandingBuyPoint);

    Seconds(0.7);
    EXPECT_EQ(State(*c), Customer::WalkingState);
    // 0.1 s of the 0.7 s goes into the first turn; the other 0.6 s at 8 units a second give 4.8.
    EXPECT_NEAR(c->transform().Position().z, 4.8f, 0.3f);
    EXPECT_NEAR(glm::dot(c->transform().Forward(), Vec3(0, 0, 1)), 1.0f, 1e-3f);
    Seconds(0.6);
    // Turned east on the corner and walking on.
    EXPECT_NEAR(glm::dot(c->transform().Forward(), Vec3(1, 0, 0)), 1.0f, 1e-3f);
    // At 1.3 s the first leg and both turns have used 1.2 s, so about 0.1 s of walking, or 0.8
    // units, lies east of the corner.
    EXPECT_GT(c->transform().Position().x, 0.5f);

    Seconds(1.2);
    EXPECT_EQ(arrivals, 1);
    EXPECT_NEAR(arrivedAt, 2.2, 0.05);
    EXPECT_NEAR(glm::length(c->transform().Position() - Vec3(8, 0, 8)), 0, 1e-3f);
    EXPECT_FALSE(c->IsMoving());
    EXPECT_FALSE(c->isStandingBuyPoint);
    Frames(2);
    EXPECT_EQ(State(*c), Customer::IdleState);
    // Another second on the spot shows that the arrival callback runs once and is not repeated
    // while the customer idles.
    Seconds(1);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(CustomerTest, LeavingWalksSadlyAndEndsInThePool) {
    Customer* c = Make("Customer2", {0, 0, 0});
    ASSERT_NE(c, nullptr);
    c->Leave({4, 0, 0});
    Seconds(0.3);
    EXPECT_EQ(State(*c), Customer::SadWalkState);
    EXPECT_TRUE(c->gameObject().ActiveSelf());
    Seconds(0.6);
    EXPECT_FALSE(c->gameObject().ActiveSelf());
    // A customer put away is moved under the pool manager's object and waits there under its
    // template's name.
    EXPECT_EQ(c->gameObject().Parent(), &game::PoolManager::Instance()->gameObject());
    EXPECT_EQ(game::PoolManager::Instance()->WaitingCount("Customer2"), 1u);
}

TEST_F(CustomerTest, APooledCustomerForgetsTheWalkItWasOn) {
    Customer* c = Make("Customer1");
    ASSERT_NE(c, nullptr);
    int arrivals = 0;
    // 20 units take 2.5 s at walking speed, so after half a second the customer is well short of
    // its goal when ToDrive puts it away.
    c->MoveToBuyPoint({0, 0, 20}, [&] { ++arrivals; });
    Seconds(0.5);
    c->ToDrive();
    EXPECT_FALSE(c->gameObject().ActiveSelf());

    // The pool hands the same object out again: the old walk must not go on, nor its callback run.
    Customer* again = Make("Customer1", {5, 0, 5});
    // The rest means something only if the pool really returns the same object; a fresh one would
    // have no old walk to forget.
    ASSERT_EQ(again, c);
    EXPECT_FALSE(again->IsMoving());
    // Four seconds are longer than the rest of the old walk, so a leftover move or callback would
    // show by now.
    Seconds(4);
    EXPECT_EQ(arrivals, 0);
    EXPECT_NEAR(glm::length(again->transform().Position() - Vec3(5, 0, 5)), 0, 1e-3f);
    EXPECT_EQ(State(*again), Customer::IdleState);
}

TEST_F(CustomerTest, TheControllerPlaysTheFourStatesOnTheFigure) {
    const auto controller = engine::AnimatorController::Load("Animations/Customer");
    ASSERT_NE(controller, nullptr);
    for (const char* state :
         {Customer::IdleState, Customer::WalkingState, Customer::SadWalkState, Customer::VictoryIdleState}) {
        SCOPED_TRACE(state);
        const int index = controller->FindState(state);
        // A negative index means the state was not found; stopping here keeps it from being cast
        // to a huge unsigned index below.
        ASSERT_GE(index, 0);
        EXPECT_FALSE(controller->States()[static_cast<size_t>(index)].tracks.empty());
    }
    // The walk swings the legs: a leg's angle changes as the clip runs.
    Customer* c = Make("Customer3");
    ASSERT_NE(c, nullptr);
    engine::GameObject* leg = c->gameObject().FindChild("Model/LegL");
    ASSERT_NE(leg, nullptr);
    // 30 units take 3.75 s, so the customer walks through all 30 sampled frames, which are half a
    // second. The null callback shows that a walk needs nobody waiting for its end.
    c->MoveToBuyPoint({0, 0, 30}, nullptr);
    // The limits start at opposite ends so that the first sample replaces both.
    float low = 180, high = -180;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        const float x = leg->transform().LocalEulerAngles().x;
        low = std::min(low, x);
        high = std::max(high, x);
    }
    EXPECT_GT(high - low, 40.0f);
    // The cheer raises the arms.
    c->Buy();
    Frames(3);
    EXPECT_EQ(State(*c), Customer::VictoryIdleState);
    // World heights are compared, so the check covers the pose the clip gives the whole arm and
    // not just the state's name.
    EXPECT_GT(c->gameObject().FindChild("Model/ArmL/Hand")->transform().Position().y,
              c->gameObject().FindChild("Model/Head")->transform().Position().y);
}

TEST_F(CustomerTest, AVipShinesAndWearsAHat) {
    struct Case {
        const char* templateName;
        bool vip;
    };
    for (const Case& k : {Case{"Customer1", false}, Case{"Customer2", false}, Case{"Customer3", false},
                          Case{"CustomerVip1", true}, Case{"CustomerVip2", true}}) {
        SCOPED_TRACE(k.templateName);
        Customer* c = Make(k.templateName);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->IsBigBuyer, k.vip);
        // Normal templates carry the hat as well, only switched off, so the check is on its active
        // state and not on whether it exists.
        EXPECT_EQ(c->gameObject().FindChild("Model/Head/Hat")->ActiveSelf(), k.vip);
        EXPECT_EQ(c->gameObject().GetComponentInChildren<engine::ParticleSystem>() != nullptr, k.vip);
    }
}

}  // namespace
