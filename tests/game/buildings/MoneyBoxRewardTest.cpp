// The money box: hidden behind its switch, shown from truck shop level 3 on for good, its offer priced from
// the junkyard's price and the truck shop's level, granted by a watched advert as pickups that are stored
// until collected and laid out again at the next start.

#include "game/buildings/MoneyBoxReward.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/data/Prefs.h"
#include "engine/render/TextMesh.h"
#include "game/core/GameData.h"
#include "game/core/PrefKeys.h"
#include "game/currency/Money.h"
#include "game/monetization/AdManager.h"
#include "game/platform/desktop/DesktopAdService.h"
#include "game/platform/desktop/DesktopPlatform.h"
#include "tests/game/buildings/BuildingsFixture.h"

namespace {

using game::GameData;
using game::MoneyBoxReward;

class MoneyBoxRewardTest : public buildingstest::BuildingsFixture {
  protected:
    void SetUp() override {
        BuildingsFixture::SetUp();
        // Junkyard levels 1 and 2 with the prices 2000 and 100.
        tables["JunkYardTemplate"] = "1%^%4%^%10.0%^%2000%^%4.0%^%120%-%2%^%6%^%8.0%^%100%^%3.5%^%150";
        game::ConfigManager::Reset();
        GameData::SetShowMoneyBoxTest(true);
        GameData::SetBuildingLevelData("JunkYard1", 1);
        GameData::SetBuildingLevelData("TruckShop1", 1);
    }
    // The stand prefab of the site, woken at the origin.
    MoneyBoxReward* Box() {
        engine::GameObject* go =
            engine::Resources::Instantiate("Entities/Prefabs/Buildings/MoneyBox/MoneyBox");
        return go != nullptr ? go->GetComponent<MoneyBoxReward>() : nullptr;
    }
    static bool Shown(const MoneyBoxReward* box) { return box->mRootGo->ActiveInHierarchy(); }
    static bool OfferUp(const MoneyBoxReward* box) { return box->mRewardRootGo->ActiveInHierarchy(); }
    std::vector<game::Money*> Pickups() const {
        std::vector<game::Money*> all;
        for (engine::GameObject* root : scene->RootObjects()) {
            for (game::Money* m : root->GetComponentsInChildren<game::Money>(true))
                if (!m->IsCollected()) all.push_back(m);
        }
        return all;
    }
    int PickupCoins() const {
        int total = 0;
        for (const game::Money* m : Pickups())
            total += m->money;
        return total;
    }
};

TEST_F(MoneyBoxRewardTest, WithTheSwitchOnTheStandShowsAtTruckShopLevel3AndNeverHidesAgain) {
    MoneyBoxReward* box = Box();
    ASSERT_NE(box, nullptr);
    Frames(2);
    struct Step {
        const char* building;
        int level;
        bool shown;
    };
    const Step steps[] = {
        {"TruckShop1", 2, false}, {"JunkYard1", 2, false}, {"TruckShop1", 3, true},
        {"JunkYard1", 1, true},   {"TruckShop1", 4, true}, {"Sold1", 2, true},
    };
    for (const Step& s : steps) {
        GameData::SetBuildingLevelData(s.building, s.level);
        GameData::OnBuildingStatusChange.Raise();
        Frames(1);
        EXPECT_EQ(Shown(box), s.shown) << s.building << " " << s.level;
        EXPECT_EQ(box->isAllShow, s.shown) << s.building << " " << s.level;
        // Once shown, the cool-down is over from the start: the offer is up.
        EXPECT_EQ(OfferUp(box), s.shown) << s.building << " " << s.level;
    }
}

TEST_F(MoneyBoxRewardTest, WithTheSwitchOffTheStandStaysHidden) {
    GameData::SetShowMoneyBoxTest(false);
    GameData::SetBuildingLevelData("TruckShop1", 5);
    MoneyBoxReward* box = Box();
    Frames(2);
    GameData::OnBuildingStatusChange.Raise();
    Frames(2);
    EXPECT_FALSE(Shown(box));
    EXPECT_FALSE(box->isAllShow);
    EXPECT_FALSE(box->isRewardShow);
}

TEST_F(MoneyBoxRewardTest, TheOfferIsTheJunkyardPriceTimesTheTruckMultiplierWithItsClampsAndRandomParts) {
    struct Case {
        int price;
        int truckLevel;
        int low;
        int high;
    };
    const Case cases[] = {
        {2000, 3, 7920, 8170},   {100, 3, 5000, 5099},  {2000, 4, 11880, 12207},
        {2000, 6, 19800, 20279}, {2000, 7, 5000, 5099}, {100000, 6, 700000, 700099},
    };
    for (const Case& c : cases) {
        int lowest = c.high, highest = c.low;
        for (int i = 0; i < 400; ++i) {
            const int offer = MoneyBoxReward::PriceOffer(c.price, c.truckLevel);
            ASSERT_GE(offer, c.low) << c.price << " at truck level " << c.truckLevel;
            ASSERT_LE(offer, c.high) << c.price << " at truck level " << c.truckLevel;
            lowest = std::min(lowest, offer);
            highest = std::max(highest, offer);
        }
        // The random parts spread the offers over most of the range.
        EXPECT_GT(highest - lowest, (c.high - c.low) / 2) << c.price << " at truck level " << c.truckLevel;
    }
    EXPECT_EQ(MoneyBoxReward::PriceOffer(2000, 1), -1);
    EXPECT_EQ(MoneyBoxReward::PriceOffer(2000, 2), -1);

    // On the stand: junkyard level 1 (price 2000) at truck level 3, re-priced when the junkyard changes.
    GameData::SetBuildingLevelData("TruckShop1", 3);
    MoneyBoxReward* box = Box();
    Frames(2);
    ASSERT_TRUE(OfferUp(box));
    EXPECT_GE(box->rewardMoney, 7920);
    EXPECT_LE(box->rewardMoney, 8170);
    EXPECT_EQ(box->mRewardMoneyText->text, "$" + std::to_string(box->rewardMoney));
    GameData::SetBuildingLevelData("JunkYard1", 2);
    GameData::OnBuildingStatusChange.Raise();
    EXPECT_GE(box->rewardMoney, 5000);
    EXPECT_LE(box->rewardMoney, 5099);
    EXPECT_EQ(box->mRewardMoneyText->text, "$" + std::to_string(box->rewardMoney));
}

TEST_F(MoneyBoxRewardTest, AWatchedAdvertLaysThePickupsOutAndStoresThemUntilCollected) {
    game::DesktopAdService* ads = game::DesktopPlatform::Ads();
    ASSERT_NE(game::AdManager::Instance(), nullptr);
    GameData::SetBuildingLevelData("TruckShop1", 3);
    MoneyBoxReward* box = Box();
    Frames(2);
    ASSERT_TRUE(OfferUp(box));
    const int amount = box->rewardMoney;

    box->WatchAdToUnlock();
    Frames(1);
    ASSERT_TRUE(ads->Skip());
    RunFor(2.5);  // a close without reward is heard after the facade's wait
    EXPECT_TRUE(OfferUp(box));
    EXPECT_EQ(box->leftMoney, 0);
    EXPECT_TRUE(Pickups().empty());

    box->WatchAdToUnlock();
    Frames(1);
    ASSERT_TRUE(ads->Finish());
    Frames(2);
    EXPECT_EQ(ads->Requests(), 2);
    EXPECT_EQ(box->leftMoney, amount);
    EXPECT_EQ(engine::Prefs::GetInt(game::PrefKeys::RewardLeftMoney), amount);
    EXPECT_EQ(PickupCoins(), amount);
    EXPECT_FALSE(OfferUp(box));
    const std::vector<std::string> rewards = Sent("Reward");
    ASSERT_FALSE(rewards.empty());
    EXPECT_NE(rewards.back().find("money=" + std::to_string(amount)), std::string::npos) << rewards.back();

    // The cool-down: a minute without an offer.
    RunFor(59);
    EXPECT_FALSE(OfferUp(box));
    RunFor(1.5);
    EXPECT_TRUE(OfferUp(box));

    // Collecting lowers what is stored, pickup by pickup.
    std::vector<game::Money*> pickups = Pickups();
    ASSERT_GE(pickups.size(), 2u);
    const int first = pickups[0]->money;
    pickups[0]->Collect();
    RunFor(0.5);
    EXPECT_EQ(box->leftMoney, amount - first);
    EXPECT_EQ(engine::Prefs::GetInt(game::PrefKeys::RewardLeftMoney), amount - first);
}

TEST_F(MoneyBoxRewardTest, PickupsStoredFromAnEarlierGrantAreLaidOutAgainEvenWithTheSwitchOff) {
    GameData::SetShowMoneyBoxTest(false);
    engine::Prefs::SetInt(game::PrefKeys::RewardLeftMoney, 1230);
    MoneyBoxReward* box = Box();
    Frames(2);
    EXPECT_FALSE(Shown(box));
    EXPECT_EQ(box->leftMoney, 1230);
    EXPECT_EQ(PickupCoins(), 1230);

    for (game::Money* m : Pickups())
        m->Collect();
    RunFor(1);
    EXPECT_EQ(box->leftMoney, 0);
    EXPECT_EQ(engine::Prefs::GetInt(game::PrefKeys::RewardLeftMoney), 0);

    // A stored amount that is no number of coins is read as none.
    engine::Prefs::SetInt(game::PrefKeys::RewardLeftMoney, -50);
    MoneyBoxReward* again = Box();
    Frames(2);
    EXPECT_EQ(again->leftMoney, 0);
    EXPECT_TRUE(Pickups().empty());
}

}  // namespace
