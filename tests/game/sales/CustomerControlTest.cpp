// The car shop's line at work on a lot of parked cars: who picks which car, who waits, what a VIP pays, the
// line sent away for VIPs, and cars or buyers that vanish on the way.

#include "game/sales/CustomerControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/sales/CarSellBuild.h"
#include "game/sales/Customer.h"
#include "tests/game/sales/SalesFixture.h"

namespace {

using game::Customer;
using salestest::Shop;

// Runs the shop's customer line from spawning to sale and checks what is left behind. A test
// builds a shop, waits until the line stands still, parks cars and then steps frames until the
// line reaches the state it asks about. A customer in line is listed in mCreatedCustomers; once it
// sets out for a car it leaves that list and is counted by WalkingBuyerCount, while its car is
// held in mChoosedCarItems until the purchase ends or fails. Tests that go through several cases
// tear down the shop, cars and money of one case before building the next.
class CustomerControlTest : public salestest::SalesFixture {
  protected:
    // Ids in line order make a snapshot of who stands where. They can be compared later, or turned
    // back into a customer, after the line itself has moved on.
    std::vector<engine::ObjectId> LineIds(const Shop& s) {
        std::vector<engine::ObjectId> ids;
        for (const auto& ref : s.line->mCreatedCustomers)
            ids.push_back(ref.Id());
        return ids;
    }
    // Both halves are needed: the list reaches n as soon as the last customer is spawned, while
    // that customer is still walking up to its stand point.
    bool LineStanding(const Shop& s, int n) {
        return static_cast<int>(s.line->mCreatedCustomers.size()) == n && Standing(s) == n;
    }
};

TEST_F(CustomerControlTest, ThreeParkedCarsGoToTheFirstThreeCustomersAndTheOtherTwoWait) {
    Shop s = MakeShop(3, 3, 6, 5);
    ASSERT_TRUE(RunUntil([&] { return LineStanding(s, 5); }, 15));
    const std::vector<engine::ObjectId> five = LineIds(s);

    std::vector<engine::Ref<game::CarItem>> cars;
    for (int price : {1000, 1200, 1400})
        cars.emplace_back(ParkCar(s, price));
    // All three are on their way at once, each to a car of its own.
    ASSERT_TRUE(RunUntil([&] { return s.line->WalkingBuyerCount() == 3; }, 5));
    // The set orders ids by their packed value. A size of three shows that no car was picked
    // twice, and the loop below that the picks are exactly the parked cars.
    std::set<engine::ObjectId, bool (*)(const engine::ObjectId&, const engine::ObjectId&)> picked(
        [](const engine::ObjectId& a, const engine::ObjectId& b) { return a.Packed() < b.Packed(); });
    for (const auto& car : s.line->mChoosedCarItems)
        picked.insert(car.Id());
    EXPECT_EQ(picked.size(), 3u);
    for (const auto& car : cars)
        EXPECT_EQ(picked.count(car.Id()), 1u);
    ASSERT_GE(s.line->mCreatedCustomers.size(), 2u);
    // The three buyers have left the list, so the customers who were fourth and fifth now hold the
    // first two places.
    EXPECT_EQ(s.line->mCreatedCustomers[0].Id(), five[3]);
    EXPECT_EQ(s.line->mCreatedCustomers[1].Id(), five[4]);

    ASSERT_TRUE(RunUntil([&] { return s.lot->CurrentCount == 0 && s.line->WalkingBuyerCount() == 0; }, 10));
    // 1000 + 1200 + 1400: normal customers pay the bare price, without a bonus.
    EXPECT_EQ(MoneyOnGround(), 3600);
    for (size_t i = 0; i < 3; ++i) {
        // The id still resolves after the sale because the buyer is switched off and kept for
        // reuse, not destroyed.
        const auto buyer = engine::Ref<Customer>::FromId(five[i]);
        EXPECT_FALSE(buyer->gameObject().ActiveSelf()) << "buyer " << i << " drove off and is pooled";
    }
    // Nothing left to buy: the fourth waits at the head, standing on its place.
    Seconds(3);
    // Three more seconds without a car must change nothing: the head of the line stays the same
    // customer, standing still within a millimetre-sized tolerance of its stand point.
    EXPECT_EQ(s.line->mCreatedCustomers[0].Id(), five[3]);
    const Customer* head = s.line->mCreatedCustomers[0].Get();
    EXPECT_FALSE(head->IsMoving());
    EXPECT_NEAR(glm::length(head->transform().Position() - head->mStandPoint->transform().Position()), 0,
                1e-3f);
    EXPECT_TRUE(s.line->mChoosedCarItems.empty());
}

TEST_F(CustomerControlTest, TheLineFillsItsStandPointsAndWaitsWithoutCars) {
    struct Case {
        const char* what;
        int spaces, stands, maxCapacity;
        int expected;
    };
    // The expected length is the smaller of stand points and MaxCapacity, so 6 and 4 give 4, and 3
    // and 5 give 3. Without a usable space nobody comes at all.
    for (const Case& k : {Case{"an open shop", 2, 6, 4, 4}, Case{"a lot without a usable space", 0, 6, 4, 0},
                          Case{"more places than stand points", 2, 3, 5, 3}}) {
        SCOPED_TRACE(k.what);
        Shop s = MakeShop(k.spaces, k.spaces, k.stands, k.maxCapacity);
        Seconds(6);
        const std::vector<engine::ObjectId> first = LineIds(s);
        // The second wait shows that the line is stable: the same customers in the same order,
        // with nobody added or replaced.
        Seconds(6);
        EXPECT_EQ(static_cast<int>(s.line->mCreatedCustomers.size()), k.expected);
        EXPECT_EQ(static_cast<int>(ActiveCustomers().size()), k.expected);
        EXPECT_EQ(LineIds(s), first);
        EXPECT_EQ(Standing(s), k.expected);
        EXPECT_EQ(s.line->WalkingBuyerCount(), 0);
        // Every customer stands on a stand point of its own, facing the lot.
        std::vector<const engine::GameObject*> places;
        for (const auto& ref : s.line->mCreatedCustomers) {
            places.push_back(ref->mStandPoint.Get());
            EXPECT_NEAR(glm::dot(ref->transform().Forward(), engine::Vec3(0, 0, -1)), 1.0f, 1e-3f);
        }
        // std::unique only notices equal neighbours, so the places are sorted first. The count of
        // null pointers is a separate check, since a single missing stand point would pass as
        // unique.
        std::sort(places.begin(), places.end());
        EXPECT_EQ(std::unique(places.begin(), places.end()), places.end());
        EXPECT_EQ(std::count(places.begin(), places.end(), nullptr), 0);
        s.root->SetActive(false);
        runtime->Destroy(s.root);
        Frames(1);
    }
    EXPECT_TRUE(engine::Log::Contains("MaxCapacity 5 is above its 3 stand points"));
}

TEST_F(CustomerControlTest, AVipPaysThePriceAndHalfASecondLaterAQuarterMore) {
    struct Case {
        bool vip;
        int atSale, later;
    };
    // The bonus is a quarter of the price: 1000 / 4 = 250 on top of 1000 for the VIP, and nothing
    // for the normal customer.
    for (const Case& k : {Case{true, 1000, 1250}, Case{false, 1000, 1000}}) {
        SCOPED_TRACE(k.vip ? "VIP" : "normal");
        Shop s = MakeShop(1, 1, 6, 1);
        // The counter says how many of the coming spawns are VIPs. It has to be set before the
        // first customer is spawned, so no frame may run between MakeShop and this line.
        if (k.vip) s.line->mLeftVipCustomerCount = 1;
        ASSERT_TRUE(RunUntil([&] { return LineStanding(s, 1); }, 10));
        const engine::Ref<Customer> buyer = s.line->mCreatedCustomers[0];
        EXPECT_EQ(buyer->IsBigBuyer, k.vip);
        EXPECT_FLOAT_EQ(buyer->transform().LocalScale().x, k.vip ? 0.75f : 0.5f);

        // Held as a Ref because the car is destroyed at the end of the road; the Ref then reads as
        // null, which is what the last wait of this case looks for.
        const engine::Ref<game::CarItem> car = ParkCar(s, 1000);
        ASSERT_TRUE(RunUntil([&] { return s.lot->CurrentCount == 0; }, 10));
        EXPECT_EQ(MoneyOnGround(), k.atSale);
        EXPECT_FALSE(buyer->gameObject().ActiveSelf());
        // 0.4 s after the sale the bonus must still be missing; the next 0.2 s carry the clock
        // past the half second.
        Seconds(0.4);
        EXPECT_EQ(MoneyOnGround(), k.atSale);
        Seconds(0.2);
        EXPECT_EQ(MoneyOnGround(), k.later);
        // The sold car drives off along the shop's road and is gone at its end.
        EXPECT_TRUE(RunUntil([&] { return car.Get() == nullptr; }, 10));

        runtime->Destroy(s.root);
        // Money still lying about would be added to the sums of the next case.
        for (game::Money* m : runtime->FindObjectsOfType<game::Money>(true))
            runtime->Destroy(&m->gameObject());
        Frames(1);
    }
}

TEST_F(CustomerControlTest, VipCustomersReplaceAFullLine) {
    Shop s = MakeShop(1, 1, 6, 4);
    ASSERT_TRUE(RunUntil([&] { return LineStanding(s, 4); }, 15));
    // Copied before the call below empties the list, so that the customers sent away can still be
    // followed.
    std::vector<engine::Ref<Customer>> waiting = s.line->mCreatedCustomers;

    s.line->EnableVipCustomer();
    EXPECT_TRUE(s.line->mCreatedCustomers.empty());
    // One VIP is owed for each of the four places. Every VIP spawned takes one off, which is why
    // the counter is back at 0 once the new line stands.
    EXPECT_EQ(s.line->mLeftVipCustomerCount, 4);
    // The animator takes up the new state only when frames run, so the sad walk cannot be checked
    // straight after the call.
    Frames(2);
    for (const auto& c : waiting) {
        EXPECT_TRUE(c->isMovingOut);
        EXPECT_EQ(c->animator->CurrentState(), Customer::SadWalkState);
    }
    // They walk off to the start point and are pooled there; four VIPs take their places.
    ASSERT_TRUE(RunUntil(
        [&] {
            // The new line can stand before the old customers have reached the start point, so the
            // wait covers both.
            return LineStanding(s, 4) && std::none_of(waiting.begin(), waiting.end(), [](const auto& c) {
                       return c->gameObject().ActiveSelf();
                   });
        },
        15));
    for (const auto& ref : s.line->mCreatedCustomers) {
        EXPECT_TRUE(ref->IsBigBuyer);
        EXPECT_FLOAT_EQ(ref->transform().LocalScale().x, 0.75f);
    }
    EXPECT_EQ(s.line->mLeftVipCustomerCount, 0);

    // Once a VIP has bought, the next spawn is a normal customer again.
    ParkCar(s, 500);
    // The buyer's departure frees a place, and with the VIP counter at 0 the customer who fills it
    // comes from the normal templates.
    ASSERT_TRUE(RunUntil(
        [&] {
            return std::any_of(s.line->mCreatedCustomers.begin(), s.line->mCreatedCustomers.end(),
                               [](const auto& c) { return !c->IsBigBuyer; });
        },
        10));
    for (const auto& ref : s.line->mCreatedCustomers) {
        if (!ref->IsBigBuyer) {
            EXPECT_FLOAT_EQ(ref->transform().LocalScale().x, 0.5f);
        }
    }
    // 500 at the sale and 125 with the bonus make 625.
    EXPECT_TRUE(RunUntil([&] { return MoneyOnGround() == 500 + 500 / 4; }, 10));
}

TEST_F(CustomerControlTest, ALineWithoutVipTemplatesKeepsServingNormalCustomers) {
    Shop s = MakeShop(1, 1, 6, 2);
    // With no VIP template to spawn from, the request is logged and the places are filled with
    // normal customers, so the line neither stays empty nor stalls.
    s.line->mVipCustomers.clear();
    s.line->EnableVipCustomer();
    ASSERT_TRUE(RunUntil([&] { return LineStanding(s, 2); }, 10));
    for (const auto& ref : s.line->mCreatedCustomers)
        EXPECT_FALSE(ref->IsBigBuyer);
    EXPECT_TRUE(engine::Log::Contains("no VIP customer templates"));
}

// A picked car can be lost in two ways: destroyed, so that references to it read as null, or alive
// but no longer in the lot. A buyer must notice both on arrival, as a check for null alone would
// sell the second car.
TEST_F(CustomerControlTest, APickedCarThatVanishesLeavesItsBuyerEmptyHanded) {
    enum class Gone { Destroyed, TakenFromTheLot };
    for (Gone gone : {Gone::Destroyed, Gone::TakenFromTheLot}) {
        SCOPED_TRACE(gone == Gone::Destroyed ? "destroyed" : "taken from the lot");
        Shop s = MakeShop(2, 2, 6, 2);
        ASSERT_TRUE(RunUntil([&] { return LineStanding(s, 2); }, 10));
        const engine::Ref<Customer> buyer = s.line->mCreatedCustomers[0];
        const engine::Ref<game::CarItem> car = ParkCar(s, 800);
        // The car may vanish only after it has been picked; removed any earlier, it would have no
        // buyer and the case would test nothing.
        ASSERT_TRUE(RunUntil([&] { return s.line->WalkingBuyerCount() == 1; }, 5));
        if (gone == Gone::Destroyed) {
            runtime->Destroy(&car->gameObject());
        } else {
            s.lot->RemoveOnly(car.Get());
        }

        ASSERT_TRUE(RunUntil([&] { return s.line->WalkingBuyerCount() == 0; }, 10));
        EXPECT_EQ(MoneyOnGround(), 0);
        EXPECT_TRUE(s.line->mChoosedCarItems.empty());
        EXPECT_TRUE(buyer->isMovingOut);
        Frames(2);
        EXPECT_EQ(buyer->animator->CurrentState(), Customer::SadWalkState);
        EXPECT_EQ(car.Get() != nullptr, gone == Gone::TakenFromTheLot);
        EXPECT_TRUE(RunUntil([&] { return !buyer->gameObject().ActiveSelf(); }, 10));

        // The next customer buys the next car as usual.
        ParkCar(s, 900);
        // Exactly 900 also shows that the lost car's 800 is not paid late.
        EXPECT_TRUE(RunUntil([&] { return MoneyOnGround() == 900; }, 10));

        runtime->Destroy(s.root);
        // Only the car taken from the lot is still alive here; the destroyed one reads as null and
        // is skipped.
        if (car) runtime->Destroy(&car->gameObject());
        for (game::Money* m : runtime->FindObjectsOfType<game::Money>(true))
            runtime->Destroy(&m->gameObject());
        Frames(1);
    }
}

// The picked car stays in mChoosedCarItems while its buyer walks. If the entry outlived the buyer,
// the only car in the lot would stay reserved and the second customer would wait for good.
TEST_F(CustomerControlTest, ABuyerPutAwayOnItsWayFreesTheCarForTheNext) {
    Shop s = MakeShop(1, 1, 6, 2);
    ASSERT_TRUE(RunUntil([&] { return LineStanding(s, 2); }, 10));
    const engine::Ref<Customer> first = s.line->mCreatedCustomers[0];
    const engine::Ref<Customer> second = s.line->mCreatedCustomers[1];
    ParkCar(s, 700);
    ASSERT_TRUE(RunUntil([&] { return s.line->WalkingBuyerCount() == 1; }, 5));
    runtime->Destroy(&first->gameObject());

    ASSERT_TRUE(RunUntil([&] { return MoneyOnGround() == 700; }, 10));
    // The second customer is put away after driving off, which shows that it bought the car and
    // not someone spawned later.
    EXPECT_FALSE(second->gameObject().ActiveSelf());
    EXPECT_TRUE(s.line->mChoosedCarItems.empty());
}

}  // namespace
