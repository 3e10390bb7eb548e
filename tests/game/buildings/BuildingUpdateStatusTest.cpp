/*
 * Exercises the upgrade half of a building: which level it offers, when it takes payment and what
 * it leaves in the store. A test serves unlock and upgrade rows, sets any stored state, then
 * builds a prefab with Make, whose wake-up already refreshes the offer, so tables and saved values
 * have to be in place before it. Payment ticks are made by calling BuyOnce directly, with no truck
 * or trigger involved. Results are read back from GameData, the coin and diamond balances, the
 * pad's text and the captured log.
 */
#include "game/buildings/BuildingUpdateStatus.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/data/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "game/buildings/BuildingUpdateMaterial.h"
#include "game/monetization/IapManager.h"
#include "game/tasks/ShowPointControl.h"
#include "game/vehicles/TruckControl.h"
#include "tests/game/buildings/BuildingsFixture.h"

namespace {

using buildingstest::Building;
using engine::Prefs;
using game::BuildingNames;
using game::BuildingStatus;
using game::BuildingTypes;
using game::GameData;

class BuildingUpdateStatusTest : public buildingstest::BuildingsFixture {
  protected:
    /// A built building at `level`.
    void Built(const std::string& name, int level) {
        // Writes the store directly instead of going through GameData, so no status change is
        // raised here. The cache is dropped afterwards because GameData could otherwise answer
        // with values read earlier.
        Prefs::SetInt(name, 3);
        Prefs::SetInt(name + "_level", level);
        GameData::ClearCache();
    }
    /// Runs upgrade ticks until the level changes or `maxTicks` ran.
    void PayLevel(game::BuildingUpdateStatus& u, int maxTicks = 100) {
        // The starting level is remembered so that the loop ends at the first change and cannot
        // run on into paying the next level. Running out of ticks is not reported as a failure, so
        // callers check the level themselves.
        const int start = u.CurrentLevel;
        for (int i = 0; i < maxTicks && u.CurrentLevel == start; ++i)
            u.BuyOnce();
    }
};

TEST_F(BuildingUpdateStatusTest, RequirementTextsAreMetWhenEveryNamedBuildingIsBuiltAndHighEnough) {
    SetUnlockRows({{"Sold1"}});
    Building b = Make(BuildingNames::Sold, BuildingTypes::Shop);
    Built("JunkYard1", 3);
    Built("WashFactory1", 1);
    Prefs::SetInt("PaintedFactory1_level", 4);  // high, but not built
    GameData::ClearCache();
    struct Case {
        const char* limit;
        bool met;
        bool logged;
    };
    // A malformed entry is logged but does not block the upgrade: "JunkYard1" lacks a level,
    // "Sold_1_2" has one underscore too many, and a trailing comma leaves an empty entry. A
    // well-formed entry that fails still decides the result. In the last row Nowhere1 is not
    // built, giving false, yet the bad entry after it is logged, so the check does not stop at the
    // first unmet name.
    const Case cases[] = {
        {"", true, false},
        {"JunkYard1_3", true, false},
        {"JunkYard1_4", false, false},
        {"PaintedFactory1_2", false, false},
        {"JunkYard1_2,WashFactory1_1", true, false},
        {"JunkYard1_2,WashFactory1_2", false, false},
        {"JunkYard1", true, true},
        {"JunkYard1_3,Sold_1_2", true, true},
        {"JunkYard1_x", true, true},
        {"JunkYard1_3,", true, true},
        {"Nowhere1_1,JunkYard1", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        // Cleared for each case, or an error logged by an earlier row could satisfy a later one.
        engine::Log::ClearCapture();
        EXPECT_EQ(b.upgrade->CanUpgrade(c.limit), c.met);
        EXPECT_EQ(engine::Log::Contains(std::string("Update Config Error:Sold1__") + c.limit), c.logged);
    }
}

TEST_F(BuildingUpdateStatusTest, FreeLevelsAreTakenInOneRefreshUpToTheFirstPricedOne) {
    // A row with only a name costs nothing and has no requirement, so the building is already open
    // when Make returns.
    SetUnlockRows({{"Sold1"}});
    // Levels 2 and 3 cost neither coins nor diamonds, so the refresh inside Make climbs 1 to 2 to
    // 3 and stops at level 4, which costs 500. No tick is run in this test.
    SetUpgradeRows({{"Sold1", 2, 0}, {"Sold1", 3, 0}, {"Sold1", 4, 500}, {"Sold1", 5, 900}});
    Building b = Make(BuildingNames::Sold, BuildingTypes::Shop);
    EXPECT_EQ(GameData::GetBuildingLevelData("Sold1"), 3);
    EXPECT_EQ(Prefs::GetInt("Sold1_level"), 3);
    EXPECT_EQ(b.upgrade->CurrentLevel, 3);
    EXPECT_TRUE(b.upgrade->canUpdate);
    EXPECT_EQ(b.upgradeMoneyText->text, "500");
    EXPECT_EQ(b.Shown(), "unlock normal upgrade");
    const auto upgrades = Sent("Upgrade");
    // An assertion, because the lines below index both entries; each free level is reported
    // separately, in order.
    ASSERT_EQ(upgrades.size(), 2u);
    EXPECT_NE(upgrades[0].find("name=Sold1,level=2"), std::string::npos) << upgrades[0];
    EXPECT_NE(upgrades[1].find("level=3"), std::string::npos) << upgrades[1];
}

TEST_F(BuildingUpdateStatusTest, APaidLevelIsStoredAndTheNextOneOffered) {
    SetUnlockRows({{"Sold1"}});
    // The second row has a coin price of 0 but costs 30 diamonds, so it must not count as a free
    // level.
    SetUpgradeRows({{"Sold1", 2, 100}, {"Sold1", 3, 0, 30}});
    SetCoins(1000);
    Building b = Make(BuildingNames::Sold, BuildingTypes::Shop);
    ASSERT_EQ(b.upgradeMoneyText->text, "100");
    int changes = 0;
    engine::Connection listener = GameData::OnBuildingStatusChange.Connect([&] { ++changes; });
    PayLevel(*b.upgrade);
    EXPECT_EQ(Economy().GetCurrentCoin(), 900);
    EXPECT_EQ(GameData::GetBuildingLevelData("Sold1"), 2);
    // The paid amount starts again from zero for the next level; a leftover 100 would count
    // towards it.
    EXPECT_EQ(GameData::GetBuildingUsedMoney("Sold1"), 0);
    EXPECT_GE(changes, 1);
    // Level 3 costs diamonds.
    EXPECT_TRUE(b.upgrade->canUpdate);
    EXPECT_TRUE(b.upgrade->isDiamondLock);
    // The same field holds the remaining cost in either currency; here it is 30 diamonds, not
    // coins.
    EXPECT_EQ(b.upgrade->mLeftMoney, 30);
    SetDiamonds(30);
    PayLevel(*b.upgrade);
    EXPECT_EQ(GameData::GetBuildingLevelData("Sold1"), 3);
    EXPECT_EQ(Economy().GetCurrentDiamond(), 0);
    EXPECT_EQ(Economy().GetCurrentCoin(), 900);
    // The top level: no pad.
    EXPECT_FALSE(b.upgrade->canUpdate);
    EXPECT_FALSE(b.upgradePad->ActiveInHierarchy());
}

TEST_F(BuildingUpdateStatusTest, ARequirementKeepsThePadHiddenUntilItHolds) {
    SetUnlockRows({{"Sold1"}});
    SetUpgradeRows({{"Sold1", 2, 100, 0, "JunkYard1_3"}});
    Building b = Make(BuildingNames::Sold, BuildingTypes::Shop);
    EXPECT_FALSE(b.upgrade->canUpdate);
    EXPECT_FALSE(b.upgradePad->ActiveInHierarchy());
    // Built at level 2 is still one short of the JunkYard1_3 requirement, so the first event must
    // leave the pad hidden and only level 3 shows it.
    GameData::SetBuildingData("JunkYard1", BuildingStatus::Builded, false);
    GameData::SetBuildingLevelData("JunkYard1", 2);
    GameData::OnBuildingStatusChange.Raise();
    EXPECT_FALSE(b.upgradePad->ActiveInHierarchy());
    GameData::SetBuildingLevelData("JunkYard1", 3);
    GameData::OnBuildingStatusChange.Raise();
    EXPECT_TRUE(b.upgradePad->ActiveInHierarchy());
    EXPECT_EQ(b.upgradeMoneyText->text, "100");
}

TEST_F(BuildingUpdateStatusTest, AnOfferedPadKeepsItsPriceWhenSomethingElseChanges) {
    SetUnlockRows({{"Sold1"}});
    SetUpgradeRows({{"Sold1", 2, 100}});
    Building b = Make(BuildingNames::Sold, BuildingTypes::Shop);
    ASSERT_TRUE(b.upgrade->canUpdate);
    // A refresh that reread the paid amount would now show 100 - 60 = 40. While an offer stands,
    // the event must leave its remaining cost alone.
    GameData::SetBuildingUsedMoney("Sold1", 60);
    GameData::OnBuildingStatusChange.Raise();
    EXPECT_EQ(b.upgrade->mLeftMoney, 100);
    EXPECT_EQ(b.upgradeMoneyText->text, "100");
}

TEST_F(BuildingUpdateStatusTest, APaymentCoveredBeforeARestartIsTakenOnTheNextRefresh) {
    SetUnlockRows({{"Sold1"}});
    SetUpgradeRows({{"Sold1", 2, 100}, {"Sold1", 3, 400}});
    // The stored amount equals the price of level 2, so Make takes that level without a tick.
    // Nothing is left over, and level 3 is offered at its full 400.
    Prefs::SetInt("Sold1Money", 100);
    Building b = Make(BuildingNames::Sold, BuildingTypes::Shop);
    EXPECT_EQ(GameData::GetBuildingLevelData("Sold1"), 2);
    EXPECT_EQ(b.upgradeMoneyText->text, "400");
}

// An offer made at one level is never paid at another. The level moves on by another route with the pad
// offered: the truck pack (announced) or a store restored underneath (silent, seen at the next tick).
TEST_F(BuildingUpdateStatusTest, AnOfferedPadFollowsItsLevelMovedByAnotherRouteAndNeverLowersIt) {
    struct Case {
        const char* what;
        std::function<void()> move;
        int level;     // the level after the move
        bool offered;  // the pad offers the next one
        int price;     // and its price
    };
    const Case cases[] = {
        {"the truck pack",
         [this] {
             runtime->CreateObject("PlayerTruck")->AddComponent<game::TruckControl>();
             game::IapManager::Instance()->SetPurchased("com.kavro.gearhollow.simple.truck");
             game::IapManager::Instance()->SetStatus();
         },
         9, false, 0},
        {"a store restored underneath",
         [] {
             // Both the store and the cache change, but no event is raised, so the component still
             // holds its offer for level 4 until BuyOnce runs.
             Prefs::SetInt("TruckShop1_level", 6);
             GameData::ClearCache();
         },
         6, true, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an emptied store; otherwise the second would inherit level 9 from
        // the first. The cache is cleared after the store so that no old value survives in it.
        Relaunch(engine::Date{2026, 3, 14});
        store->DeleteAll();
        GameData::ClearCache();
        SetUnlockRows({{"TruckShop1"}});
        SetUpgradeRows({{"TruckShop1", 2, 200},
                        {"TruckShop1", 3, 300},
                        {"TruckShop1", 4, 400},
                        {"TruckShop1", 5, 500},
                        {"TruckShop1", 6, 600},
                        {"TruckShop1", 7, 700},
                        {"TruckShop1", 8, 800},
                        {"TruckShop1", 9, 900}});
        // Done before Make, so the building wakes at level 3 and offers level 4 for 400.
        Built("TruckShop1", 3);
        SetCoins(100000);
        Building b = Make(BuildingNames::TruckShop, BuildingTypes::Shop);
        ASSERT_TRUE(b.upgrade->canUpdate);
        ASSERT_EQ(b.upgradeMoneyText->text, "400");

        c.move();
        // The pad's next tick takes nothing for the old offer; with nothing offered, no tick ever does.
        for (int i = 0; i < (c.offered ? 1 : 20); ++i)
            b.upgrade->BuyOnce();
        EXPECT_EQ(Economy().GetCurrentCoin(), 100000);
        EXPECT_EQ(GameData::GetBuildingLevelData("TruckShop1"), c.level);
        EXPECT_EQ(b.upgrade->CurrentLevel, c.level);
        EXPECT_EQ(b.upgrade->canUpdate, c.offered);
        EXPECT_EQ(b.upgradePad->ActiveInHierarchy(), c.offered);
        if (c.offered) {
            EXPECT_EQ(b.upgradeMoneyText->text, std::to_string(c.price));
            // For the restored store this pays the new offer: level 6 becomes 7 and 100000 coins
            // become 99300.
            PayLevel(*b.upgrade);
            EXPECT_EQ(GameData::GetBuildingLevelData("TruckShop1"), c.level + 1);
            EXPECT_EQ(Economy().GetCurrentCoin(), 100000 - c.price);
        }
        // Completing the old offer would mean storing level 4 over 6 or 9.
        EXPECT_FALSE(engine::Log::Contains("is below its level"));
    }
}

TEST_F(BuildingUpdateStatusTest, APaidAmountPastThePriceIsReadAsThePriceAndTakesOneLevel) {
    SetUnlockRows({{"Sold1"}});
    SetUpgradeRows({{"Sold1", 2, 100}, {"Sold1", 3, 400}});
    // Read as it stands, 5000 would also cover the 400 for level 3. Cut to the price of 100, it
    // buys level 2 and leaves nothing.
    Prefs::SetInt("Sold1Money", 5000);
    Building b = Make(BuildingNames::Sold, BuildingTypes::Shop);
    EXPECT_TRUE(
        engine::Log::Contains("Stored value of 'Sold1Money' is 5000, above the price 100; using 100"));
    EXPECT_EQ(GameData::GetBuildingLevelData("Sold1"), 2);
    EXPECT_EQ(GameData::GetBuildingUsedMoney("Sold1"), 0);
    EXPECT_EQ(b.upgradeMoneyText->text, "400");
    EXPECT_EQ(b.upgrade->mUsedMoney, 0);
}

TEST_F(BuildingUpdateStatusTest, OnlyTheTruckShopsSecondUpgradeOnAsksForARating) {
    SetUnlockRows({{"TruckShop1"}});
    SetUpgradeRows({{"TruckShop1", 2, 30}, {"TruckShop1", 3, 30}, {"TruckShop1", 4, 30}});
    SetCoins(1000);
    Building b = Make(BuildingNames::TruckShop, BuildingTypes::Shop);
    // Drops what was logged while the building was made, so the checks below see only messages
    // from the payments.
    engine::Log::ClearCapture();
    PayLevel(*b.upgrade);
    ASSERT_EQ(GameData::GetBuildingLevelData("TruckShop1"), 2);
    EXPECT_FALSE(engine::Log::Contains("RateInGame"));
    PayLevel(*b.upgrade);
    ASSERT_EQ(GameData::GetBuildingLevelData("TruckShop1"), 3);
    EXPECT_TRUE(engine::Log::Contains("RateInGame"));
}

TEST_F(BuildingUpdateStatusTest, AWorkStationLevelUpPulsesAndFinishesItsTutorialStep) {
    // The station is named through its parent, hence the dotted key, and its own row requires the
    // factory. The factory is therefore made first and passed as the parent.
    SetUnlockRows({{"WashFactory1"}, {"WashFactory1.WorkStation1", 0, 0, "WashFactory1"}});
    SetUpgradeRows({{"WashFactory1.WorkStation1", 2, 30}});
    SetCoins(1000);
    std::vector<game::LearningType> steps;
    engine::Connection learning = game::ShowPointControl::OnLearningEventFinish.Connect(
        [&](game::LearningType t) { steps.push_back(t); });
    Building factory = Make(BuildingNames::WashFactory, BuildingTypes::Factory);
    Building station = Make(BuildingNames::None, BuildingTypes::WorkStation, 1, factory.root);
    RunFor(1.5);  // the unlock bounce is over
    // Unlocking may have finished tutorial steps of its own; only those from the level-up are to
    // be compared.
    steps.clear();
    PayLevel(*station.upgrade);
    ASSERT_EQ(GameData::GetBuildingLevelData("WashFactory1.WorkStation1"), 2);
    EXPECT_EQ(steps, std::vector<game::LearningType>{game::LearningType::BuildingWashStation});
    // Twelve frames in, the pulse is near its 1.1 peak; after eighteen more the scale must be
    // exactly 1 again, with no drift left behind.
    RunFor(0.2);
    EXPECT_NEAR(station.root->transform().LocalScale().x, 1.1f, 0.02f);
    RunFor(0.3);
    EXPECT_EQ(station.root->transform().LocalScale(), engine::Vec3(1, 1, 1));
}

TEST_F(BuildingUpdateStatusTest, ALevelMaterialIsShownUpToTheLastOneListed) {
    SetUnlockRows({{"Sold1"}});
    SetUpgradeRows({{"Sold1", 2, 30}, {"Sold1", 3, 30}, {"Sold1", 4, 30}});
    SetCoins(1000);
    Building b = Make(BuildingNames::Sold, BuildingTypes::Shop);
    // A look of its own with three levels, next to the prefab's roof.
    engine::GameObject* sign = runtime->CreateObject("Sign", b.normal);
    auto* renderer = sign->AddComponent<engine::MeshRenderer>();
    auto* look = sign->AddComponent<game::BuildingUpdateMaterial>();
    const engine::Color colors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    // The list is indexed by level minus one: level 1 shows the first colour and level 3 the
    // third. Level 4 has no entry and keeps the third.
    for (const engine::Color& c : colors)
        look->materials.push_back({engine::ShaderKind::Standard, c, ""});
    // The look was added after the building woke, so it gets a frame to apply the colour of level
    // 1 before any payment.
    Frames(1);
    EXPECT_EQ(renderer->color, colors[0]);
    PayLevel(*b.upgrade);
    PayLevel(*b.upgrade);
    EXPECT_EQ(renderer->color, colors[2]);
    PayLevel(*b.upgrade);
    ASSERT_EQ(GameData::GetBuildingLevelData("Sold1"), 4);
    EXPECT_EQ(renderer->color, colors[2]);
}

}  // namespace
