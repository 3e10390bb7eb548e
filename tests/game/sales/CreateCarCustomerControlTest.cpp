// The factory-car shop at work: its line forms only once the shop can sell, a customer buys a parked factory
// car for diamonds that stack for the player to collect, and a picked car that vanished is not paid for.

#include "game/sales/CreateCarCustomerControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "tests/game/sales/FactoryCarShopFixture.h"

namespace {

using game::CreatedCar;
using game::Customer;
using salestest::FactoryShop;

class CreateCarCustomerControlTest : public salestest::FactoryCarShopFixture {
  protected:
    bool LineStanding(const FactoryShop& s, int n) {
        return static_cast<int>(s.line->mCreatedCustomers.size()) == n && Standing(s) == n;
    }
    int Sells() const {
        int n = 0;
        for (const auto& [name, amount] : tasks)
            n += name == "Sell" ? amount : 0;
        return n;
    }
};

// The shop is built with the last factory, and its first space, which costs nothing, with the shop.
TEST_F(CreateCarCustomerControlTest, TheLineFormsOnlyOnceTheShopHasASpaceToSellFrom) {
    FactoryShop s = MakeShop(4, 0, 3, false);
    Seconds(4);
    EXPECT_TRUE(s.line->mCreatedCustomers.empty()) << "no space bought: nobody waits";
    EXPECT_FALSE(s.sell->IsOpen());

    game::GameData::SetBuildingData("Sold2", game::BuildingStatus::Builded, false);
    game::GameData::OnBuildingStatusChange.Raise();
    Frames(1);
    EXPECT_EQ(s.lot->MaxCapacity, 1);
    EXPECT_TRUE(s.sell->IsOpen());
    EXPECT_TRUE(RunUntil([&] { return LineStanding(s, 3); }, 15));
}

// The price is drawn per car in 40..54; whoever buys (a VIP too), the diamonds are the price, stacked at the
// lot's diamond point, and reach the balance only when the pickups are collected.
TEST_F(CreateCarCustomerControlTest, ASalePaysThePriceInDiamondsThatReachTheBalanceWhenCollected) {
    for (const bool vip : {false, true}) {
        SCOPED_TRACE(vip ? "VIP" : "normal");
        tasks.clear();
        FactoryShop s = MakeShop(2, 2, 1);
        if (vip) s.line->mLeftVipCustomerCount = 1;
        ASSERT_TRUE(RunUntil([&] { return LineStanding(s, 1); }, 10));
        EXPECT_EQ(s.line->mCreatedCustomers[0]->IsBigBuyer, vip);
        const int balance = game::GameManager::Instance()->GetCurrentDiamond();

        const engine::Ref<CreatedCar> car(ParkCar(s));
        const int price = car->GetCarPrice();
        EXPECT_GE(price, 40);
        EXPECT_LT(price, 55);
        ASSERT_TRUE(RunUntil([&] { return s.lot->CurrentCount == 0; }, 10));
        Seconds(1);  // a big buyer's bonus would have dropped by now
        EXPECT_EQ(DiamondsOnGround(), price);
        EXPECT_EQ(Sells(), 1);
        for (const game::CollectDiamond* d : Diamonds()) {
            const engine::Vec3 offset = d->transform().Position() - s.diamondRoot->transform().Position();
            EXPECT_LE(std::abs(offset.x) + std::abs(offset.z), 2.5f)
                << "stacked where the lot drops diamonds";
        }
        EXPECT_EQ(game::GameManager::Instance()->GetCurrentDiamond(), balance) << "nothing before collecting";

        for (game::CollectDiamond* d : Diamonds())
            d->Collect();
        Seconds(0.5);
        EXPECT_EQ(game::GameManager::Instance()->GetCurrentDiamond(), balance + price);
        EXPECT_EQ(engine::Prefs::GetInt(game::PrefKeys::Diamond), balance + price);
        // The sold car drives off along the shop's road and is gone at its end; the lot forgets it.
        EXPECT_TRUE(RunUntil([&] { return car.Get() == nullptr; }, 15));
        EXPECT_EQ(engine::Prefs::GetString("Sold2ParkingIn"), R"({"id":"Sold2ParkingIn","CarData":[]})");

        runtime->Destroy(s.root);
        runtime->Destroy(runtime->FindByPath("FactoryCarShopWalkway"));
        Frames(1);
    }
}

TEST_F(CreateCarCustomerControlTest, APickedCarThatVanishedIsNotSold) {
    enum class Gone { Destroyed, TakenFromTheLot };
    for (Gone gone : {Gone::Destroyed, Gone::TakenFromTheLot}) {
        SCOPED_TRACE(gone == Gone::Destroyed ? "destroyed" : "taken from the lot");
        tasks.clear();
        FactoryShop s = MakeShop(2, 2, 2);
        ASSERT_TRUE(RunUntil([&] { return LineStanding(s, 2); }, 10));
        const engine::Ref<Customer> buyer = s.line->mCreatedCustomers[0];
        const engine::Ref<CreatedCar> car(ParkCar(s));
        ASSERT_TRUE(RunUntil([&] { return s.line->WalkingBuyerCount() == 1; }, 5));
        if (gone == Gone::Destroyed) {
            runtime->Destroy(&car->gameObject());
        } else {
            s.lot->RemoveOnly(car.Get());
        }

        ASSERT_TRUE(RunUntil([&] { return s.line->WalkingBuyerCount() == 0; }, 10));
        EXPECT_EQ(DiamondsOnGround(), 0);
        EXPECT_EQ(Sells(), 0);
        EXPECT_TRUE(s.line->mChoosedCarItems.empty());
        EXPECT_TRUE(buyer->isMovingOut) << "the buyer walks off empty-handed";
        EXPECT_EQ(car.Get() != nullptr, gone == Gone::TakenFromTheLot);

        // The next customer buys the next car as usual.
        ParkCar(s);
        EXPECT_TRUE(RunUntil([&] { return DiamondsOnGround() > 0; }, 10));
        EXPECT_EQ(Sells(), 1);

        runtime->Destroy(s.root);
        runtime->Destroy(runtime->FindByPath("FactoryCarShopWalkway"));
        if (car) runtime->Destroy(&car->gameObject());
        for (game::CollectDiamond* d : Diamonds())
            runtime->Destroy(&d->gameObject());
        Frames(1);
    }
}

}  // namespace
