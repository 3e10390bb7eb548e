#include "game/buildings/BuyTrigger.h"

#include <gtest/gtest.h>

#include "game/buildings/UpgradeTrigger.h"
#include "game/vehicles/TruckTrailer.h"
#include "tests/game/buildings/BuildingsFixture.h"

namespace {

using buildingstest::Building;
using game::BuildingNames;
using game::BuildingStatus;
using game::BuildingTypes;
using game::GameData;

// Two shops side by side, 20 units apart, their buy pads 6.5 units in front; the truck drives between them.
class BuyTriggerTest : public buildingstest::BuildingsFixture {
  protected:
    void SetUp() override {
        BuildingsFixture::SetUp();
        SetUnlockRows({{"Sold1", 100000}, {"Sold2", 30}});
        SetCoins(1000000);
        a = Make(BuildingNames::Sold, BuildingTypes::Shop, 1, nullptr, {0, 0, 0});
        b = Make(BuildingNames::Sold, BuildingTypes::Shop, 2, nullptr, {20, 0, 0});
        truck = MakeTruck(Away);
        // Past the quiet time after start-up.
        RunFor(0.5);
    }
    void DriveTo(engine::Vec3 p) { truck->transform().SetPosition(p); }
    int Coins() { return Economy().GetCurrentCoin(); }
    game::BuyTrigger* PadOf(const Building& x) { return x.buyPad->GetComponent<game::BuyTrigger>(); }

    // A tick pays less than 2/25 of the price (PaymentChunk) and comes at most every other frame, so standing
    // this long (18 frames, at most 9 ticks) pays under 72 % of any price: whatever the random chunks, the
    // price is never finished and the building not bought while the test looks at the payments.
    static constexpr double ShortStand = 0.3;
    static constexpr engine::Vec3 OnA{0, 0, -7};
    static constexpr engine::Vec3 Away{0, 0, -40};
    Building a, b;
    engine::GameObject* truck = nullptr;
};

TEST_F(BuyTriggerTest, ATruckStandingOnThePadPaysEveryFewFramesUntilItLeaves) {
    DriveTo(OnA);
    RunFor(ShortStand);
    const int paidStanding = 1000000 - Coins();
    EXPECT_GT(paidStanding, 0);
    EXPECT_GT(PadOf(a)->tempBuyCount, 5);
    EXPECT_EQ(GameData::GetBuildingUsedMoney("Sold1"), paidStanding);

    DriveTo(Away);
    RunFor(0.1);
    const int afterLeaving = Coins();
    EXPECT_FALSE(PadOf(a)->isTriggered);
    EXPECT_EQ(PadOf(a)->tempBuyCount, 0);
    RunFor(0.5);
    EXPECT_EQ(Coins(), afterLeaving);
}

TEST_F(BuyTriggerTest, AfterAnotherBuildingUnlocksThePadWaitsForTheTruckToComeBack) {
    DriveTo(OnA);
    RunFor(0.3);
    ASSERT_TRUE(PadOf(a)->isTriggered);
    // Another building completes somewhere (bought from elsewhere).
    b.lock->BuyOnce();
    b.lock->BuyOnce();
    ASSERT_EQ(b.lock->CurrentStatus, BuildingStatus::Builded);
    const int standing = Coins();
    RunFor(1.0);
    EXPECT_EQ(Coins(), standing);
    EXPECT_FALSE(PadOf(a)->isTriggered);

    DriveTo(Away);
    RunFor(0.2);
    DriveTo(OnA);
    RunFor(0.5);
    EXPECT_LT(Coins(), standing);
}

TEST_F(BuyTriggerTest, ComingBackTooSoonAfterAChangeDoesNotCount) {
    DriveTo(OnA);
    GameData::OnBuildingStatusChange.Raise();
    RunFor(0.5);
    EXPECT_FALSE(PadOf(a)->isTriggered);
    EXPECT_EQ(Coins(), 1000000);
}

TEST_F(BuyTriggerTest, OnlyTheTrucksCabPays) {
    engine::GameObject* other = MakeTruck(OnA);
    other->SetTag("Car");
    RunFor(0.5);
    EXPECT_EQ(Coins(), 1000000);
    // The trailer is part of the truck's body, but a trailer trailing over a pad while the cab stands
    // elsewhere (in an unloading bay beside a row of spaces) spends nothing.
    engine::GameObject* trailer = runtime->CreateObject("TruckTrailer", truck);
    trailer->AddComponent<game::TruckTrailer>();
    trailer->transform().SetLocalPosition({0, 0, 33});
    trailer->AddComponent<engine::BoxCollider>()->size = {2, 2, 3};
    RunFor(0.5);
    EXPECT_EQ(Coins(), 1000000);
    // A collider without its own tag counts when its body is the truck's and it is not the trailer's.
    engine::GameObject* bumper = runtime->CreateObject("Bumper", truck);
    bumper->transform().SetLocalPosition({0, 0, 33});
    bumper->AddComponent<engine::BoxCollider>()->size = {2, 2, 1};
    RunFor(0.5);
    EXPECT_LT(Coins(), 1000000);
}

TEST_F(BuyTriggerTest, AnUpgradePadAppearingUnderTheTruckWaitsForItToComeBack) {
    SetUpgradeRows({{"Sold2", 2, 500000}});
    DriveTo({20, 0, -7});
    // The unlock hides the buy pad; the upgrade pad appears in the same place under the standing truck.
    RunFor(0.3);
    ASSERT_EQ(b.lock->CurrentStatus, BuildingStatus::Builded);
    ASSERT_TRUE(b.upgradePad->ActiveInHierarchy());
    const int standing = Coins();
    RunFor(1.5);
    EXPECT_EQ(Coins(), standing);

    DriveTo(Away);
    RunFor(0.2);
    DriveTo({20, 0, -7});
    RunFor(ShortStand);
    EXPECT_LT(Coins(), standing);
    EXPECT_EQ(GameData::GetBuildingUsedMoney("Sold2"), standing - Coins());
}

TEST_F(BuyTriggerTest, AnUpgradePadCountsAnEntryOnlyASecondAfterAChange) {
    SetUpgradeRows({{"Sold2", 2, 500000}});
    b.lock->BuyOnce();
    b.lock->BuyOnce();
    ASSERT_TRUE(b.upgradePad->ActiveInHierarchy());
    RunFor(1.5);
    GameData::OnBuildingStatusChange.Raise();
    // Half a second after the change: the buy pad would count it, the upgrade pad does not.
    RunFor(0.5);
    const int before = Coins();
    DriveTo({20, 0, -7});
    RunFor(0.5);
    EXPECT_EQ(Coins(), before);
    DriveTo(Away);
    RunFor(0.2);
    DriveTo({20, 0, -7});
    RunFor(0.3);
    EXPECT_LT(Coins(), before);
}

}  // namespace
