// The shipped tables, read the way the game reads them.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/config/BuildLevelDataTemplate.h"
#include "game/config/BuildUpgradeTemplate.h"
#include "game/config/ConfigManager.h"
#include "game/config/ConfigTableInfo.h"

namespace game {
namespace {

class TablesContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedRoot_ = engine::Resources::ContentRoot();
        engine::Resources::SetContentRoot(GH_CONTENT_DIR);
        ConfigManager::SetTextSource({});
        engine::Log::ClearCapture();
        ConfigManager::Reset();
    }
    void TearDown() override { engine::Resources::SetContentRoot(savedRoot_); }

    std::string savedRoot_;
};

TEST_F(TablesContentTest, EveryTableLoadsCleanly) {
    for (const ConfigTableInfo& table : ConfigManager::Tables()) {
        table.serialize();
        EXPECT_GT(table.rowCount(), 0u) << table.name;
    }
    for (const engine::LogLine& line : engine::Log::Captured()) {
        EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
    }
}

// A new player has the 100 starting coins and the 2000 of the money pile. That must build the wash factory
// and its first station, with the lots and the car shop that the tutorial walks through coming free; the
// tutorial's sale (535 coins) plus what is left must then buy the truck shop's first upgrade.
TEST_F(TablesContentTest, TheOpeningIsAffordable) {
    constexpr int StartCoins = 100 + 2000;
    constexpr int TutorialSale = 535;
    const auto coins = [](const char* name) {
        const auto row = BuildLevelDataTemplate::Tem(name);
        EXPECT_NE(row, nullptr) << name;
        if (!row) return 1 << 30;
        EXPECT_EQ(row->diamond, 0) << name;
        EXPECT_FALSE(row->NeedWatchAd || row->iapLock) << name;
        return row->price;
    };
    for (const char* free :
         {"JunkYard1", "JunkYard1.ParkingOut1", "WashFactory1.ParkingIn1", "WashFactory1.ParkingOut1",
          "Sold1", "Sold1.ParkingIn1", "TruckShop1", "Racing2"}) {
        EXPECT_EQ(coins(free), 0) << free;
    }
    EXPECT_EQ(BuildLevelDataTemplate::Tem("WashFactory1")->limit, "");
    EXPECT_EQ(BuildLevelDataTemplate::Tem("WashFactory1.WorkStation1")->limit, "WashFactory1");
    const int left = StartCoins - coins("WashFactory1") - coins("WashFactory1.WorkStation1");
    EXPECT_GE(left, 0);

    const auto truck = BuildUpgradeTemplate::Tem("TruckShop1", 2);
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->limit, "");
    EXPECT_LE(truck->price, left + TutorialSale);
}

}  // namespace
}  // namespace game
