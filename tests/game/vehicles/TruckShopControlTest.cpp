// The truck on display in the truck shop: the truck of the next level, changed with the shop's level, and one
// tutorial report per building change however often the display was switched off and on.

#include "game/vehicles/TruckShopControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/tasks/ShowPointControl.h"
#include "tests/game/vehicles/TruckFixture.h"

namespace {

using game::GameData;
using game::LearningType;
using game::TruckShopControl;

class TruckShopControlTest : public vehiclestest::TruckFixture {
  protected:
    void SetUp() override {
        TruckFixture::SetUp();
        learning = game::ShowPointControl::OnLearningEventFinish.Connect([this](LearningType t) {
            if (t == LearningType::BuyTruck) ++buyTruckSteps;
        });
        engine::GameObject* go = Spawn("TruckShopDisplay");
        ASSERT_NE(go, nullptr);
        display = go->GetComponent<TruckShopControl>();
        ASSERT_NE(display, nullptr);
    }
    std::string Shown() const {
        std::string shown;
        for (const auto& truck : display->allTrucks) {
            if (truck && truck->ActiveSelf()) shown += (shown.empty() ? "" : "+") + truck->Name();
        }
        return shown;
    }
    static void SetShopLevel(int level) {
        GameData::SetBuildingLevelData("TruckShop1", level);
        GameData::OnBuildingStatusChange.Raise();
    }

    engine::Connection learning;
    TruckShopControl* display = nullptr;
    int buyTruckSteps = 0;
};

TEST_F(TruckShopControlTest, ShowsTheTruckTheNextUpgradeBuys) {
    ASSERT_EQ(display->allTrucks.size(), 9u);
    EXPECT_EQ(Shown(), "Display2");
    EXPECT_EQ(display->truckLevel, 1);
    SetShopLevel(2);
    EXPECT_EQ(Shown(), "Display3");
    SetShopLevel(8);
    EXPECT_EQ(Shown(), "Display9");
    // The top level has no next truck: the last one stays.
    SetShopLevel(9);
    EXPECT_EQ(Shown(), "Display9");
    EXPECT_EQ(display->truckLevel, 9);
}

TEST_F(TruckShopControlTest, AJumpToTheTopLevelShowsTheLastTruck) {
    SetShopLevel(3);
    ASSERT_EQ(Shown(), "Display4");
    // As the truck pack does it: no level in between.
    SetShopLevel(9);
    EXPECT_EQ(Shown(), "Display9");
    EXPECT_EQ(display->truckLevel, 9);
}

TEST_F(TruckShopControlTest, ReenablingStillReportsOnceForEachChange) {
    for (int i = 0; i < 3; ++i) {
        display->SetEnabled(false);
        display->SetEnabled(true);
    }
    display->gameObject().SetActive(false);
    display->gameObject().SetActive(true);
    SetShopLevel(2);
    EXPECT_EQ(buyTruckSteps, 0);
    Frames(20);
    EXPECT_EQ(buyTruckSteps, 0);
    Frames(20);
    EXPECT_EQ(buyTruckSteps, 1);
    EXPECT_EQ(Shown(), "Display3");

    GameData::OnBuildingStatusChange.Raise();
    Frames(40);
    EXPECT_EQ(buyTruckSteps, 2);
}

}  // namespace
