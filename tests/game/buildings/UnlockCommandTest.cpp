// The console's `unlock BUILDING [LEVEL]`, run as a script against buildings made from the real prefabs.

#include "game/buildings/UnlockCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/automation/Console.h"
#include "engine/automation/ConsoleInput.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/data/Prefs.h"
#include "engine/render/Camera.h"
#include "game/tasks/ShowPointControl.h"
#include "game/vehicles/CameraControl.h"
#include "tests/game/buildings/BuildingsFixture.h"

namespace {

using buildingstest::Building;
using engine::Prefs;
using game::BuildingNames;
using game::BuildingStatus;
using game::BuildingTypes;
using game::GameData;

class UnlockCommandTest : public buildingstest::BuildingsFixture {
  protected:
    // The camera control and GameData are reached statically, not through the fixture, so what a
    // test leaves in them is reset here, before the base fixture is torn down.
    void TearDown() override {
        game::CameraControl::Clear();
        GameData::Instance().Moveable();
        BuildingsFixture::TearDown();
    }
    // Runs `script` to its end, a frame after each command; the console's output.
    std::string Run(const std::string& script) {
        std::ostringstream out;
        engine::Console console(*runtime, engine::ConsoleInput::FromText(script), out);
        game::UnlockCommand::Register(console);
        // The cap of 100 updates keeps a script that never finishes from hanging the test. No
        // frame runs once the console has finished, so the checks after a one-command script see
        // what the command itself did, not what a later frame added.
        for (int frame = 0; frame < 100 && !console.Finished(); ++frame) {
            console.Update();
            if (!console.Finished()) Frames(1);
        }
        // Each run has a console of its own, so line numbers in the output start at 1 again and
        // the exit code belongs to this script alone. The -1 it starts with means that nothing has
        // run yet.
        exitCode = console.ExitCode();
        return out.str();
    }
    Building Shop(int no) { return Make(BuildingNames::Sold, BuildingTypes::Shop, no); }
    int exitCode = -1;
};

TEST_F(UnlockCommandTest, RefusesWhatNoPurchaseCouldReachInOneLineAndChangesNothing) {
    SetUnlockRows({{"Sold1", 100}});
    SetUpgradeRows({{"Sold1", 2, 50}, {"Sold1", 3, 80}});
    Building b = Shop(1);
    struct Case {
        const char* script;
        const char* reason;
    };
    // The upper limit of 3 follows from the upgrade rows above, which go up to level 3. "2x" has
    // to be refused as a whole and not read as 2.
    const Case cases[] = {
        {"unlock Nowhere1\n", "unknown building 'Nowhere1': no row in BuildLevelDataTemplate"},
        {"unlock Sold1 0\n", "level '0' of 'Sold1' is not a whole number from 1 to 3"},
        {"unlock Sold1 4\n", "level '4' of 'Sold1' is not a whole number from 1 to 3"},
        {"unlock Sold1 2x\n", "level '2x' of 'Sold1' is not a whole number from 1 to 3"},
        {"unlock Sold1 -1\n", "from 1 to 3"},
        {"unlock\n", "BUILDING [LEVEL]"},
        {"unlock Sold1 2 3\n", "BUILDING [LEVEL]"},
    };
    for (const Case& c : cases) {
        const std::string out = Run(c.script);
        EXPECT_EQ(exitCode, 1) << c.script;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // check. Together with the single line break counted below, it proves that the refusal is
        // one line and nothing else.
        EXPECT_EQ(out.rfind("FAIL line 1: ", 0), 0u) << out;
        EXPECT_NE(out.find(c.reason), std::string::npos) << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
    // The same building stood through all the cases, so a change made by any one of them would
    // show here.
    EXPECT_EQ(b.lock->CurrentStatus, BuildingStatus::PrepareBuild);
    EXPECT_EQ(Prefs::GetInt("Sold1"), 0);
    EXPECT_TRUE(Sent("Unlock").empty());

    // Levels never go down: a lower one is refused before the building is touched.
    Prefs::SetInt("Sold1_level", 3);
    // The level was written straight to the store, past GameData, so its cache is dropped to make
    // the next read see 3.
    GameData::ClearCache();
    const std::string out = Run("unlock Sold1 2\n");
    EXPECT_EQ(exitCode, 1);
    EXPECT_NE(out.find("'Sold1' is at level 3 already; levels never go down"), std::string::npos) << out;
    EXPECT_EQ(GameData::GetBuildingLevelData("Sold1"), 3);
    // The building is not built yet although its stored level is 3, so this shows that the refusal
    // comes before the unlock step and not after it.
    EXPECT_NE(GameData::GetBuildingData("Sold1"), BuildingStatus::Builded);
}

TEST_F(UnlockCommandTest, UnlocksAsAFinishedPaymentAndOpensTheBuildingsItGates) {
    SetUnlockRows({{"Sold1", 100}, {"Sold2", 300, 0, "Sold1"}});
    Building first = Shop(1);
    Building second = Shop(2);
    // 40 of the 100 coins are already paid in. The unlock has to clear this part payment, which is
    // checked below as 0.
    GameData::SetBuildingUsedMoney("Sold1", 40);
    ASSERT_EQ(second.lock->CurrentStatus, BuildingStatus::Locked);
    int changes = 0;
    engine::Connection listener = GameData::OnBuildingStatusChange.Connect([&] { ++changes; });

    const std::string out = Run("unlock Sold1\n");
    EXPECT_EQ(exitCode, 0) << out;
    EXPECT_EQ(out, "ok 1 unlock Sold1 = Sold1 built, level 1\n");
    EXPECT_EQ(first.lock->CurrentStatus, BuildingStatus::Builded);
    EXPECT_EQ(first.Shown(), "unlock normal");
    // The 3 under the plain name is the stored status of a built building, not its level, which is
    // 1 here. Levels have their own key, ending in "_level".
    EXPECT_EQ(Prefs::GetInt("Sold1"), 3);
    EXPECT_EQ(GameData::GetBuildingUsedMoney("Sold1"), 0);
    EXPECT_GE(changes, 1);
    const auto unlocks = Sent("Unlock");
    ASSERT_EQ(unlocks.size(), 1u);
    EXPECT_NE(unlocks[0].find("name=Sold1"), std::string::npos) << unlocks[0];
    // The one it gated is on sale now, as after a purchase.
    EXPECT_EQ(second.lock->CurrentStatus, BuildingStatus::PrepareBuild);
    EXPECT_EQ(second.Shown(), "buy");
    EXPECT_EQ(second.moneyText->text, "300");
}

TEST_F(UnlockCommandTest, ALevelIsReachedStepByStepAndTheNextOneOffered) {
    SetUnlockRows({{"WashFactory1"}, {"WashFactory1.WorkStation1", 600, 0, "WashFactory1"}});
    SetUpgradeRows({{"WashFactory1.WorkStation1", 2, 800},
                    {"WashFactory1.WorkStation1", 3, 1600},
                    {"WashFactory1.WorkStation1", 4, 3200}});
    std::vector<game::LearningType> steps;
    engine::Connection learning = game::ShowPointControl::OnLearningEventFinish.Connect(
        [&](game::LearningType t) { steps.push_back(t); });
    Building factory = Make(BuildingNames::WashFactory, BuildingTypes::Factory);
    // The station is made under the factory's root, and the rows and the command address it by the
    // joined name "WashFactory1.WorkStation1".
    Building station = Make(BuildingNames::None, BuildingTypes::WorkStation, 1, factory.root);

    const std::string out = Run("unlock WashFactory1.WorkStation1 3\n");
    EXPECT_EQ(exitCode, 0) << out;
    EXPECT_NE(out.find("= WashFactory1.WorkStation1 built, level 3"), std::string::npos) << out;
    EXPECT_EQ(Prefs::GetInt("WashFactory1.WorkStation1"), 3);
    EXPECT_EQ(Prefs::GetInt("WashFactory1.WorkStation1_level"), 3);
    const auto upgrades = Sent("Upgrade");
    // Going from level 1 to 3 reports levels 2 and 3 in order. A direct jump to 3 would send a
    // single event.
    ASSERT_EQ(upgrades.size(), 2u);
    EXPECT_NE(upgrades[0].find("level=2"), std::string::npos) << upgrades[0];
    EXPECT_NE(upgrades[1].find("level=3"), std::string::npos) << upgrades[1];
    EXPECT_EQ(station.upgrade->CurrentLevel, 3);
    EXPECT_TRUE(station.upgrade->canUpdate);
    // 3200 is the price in the row for level 4, the next one after the level reached.
    EXPECT_EQ(station.upgradeMoneyText->text, "3200");
    EXPECT_EQ(station.Shown(), "unlock normal upgrade");
    // The station's unlock and its level-up each finish the tutorial step, as payments would.
    EXPECT_EQ(steps, (std::vector<game::LearningType>{game::LearningType::BuildingWashStation,
                                                      game::LearningType::BuildingWashStation}));
}

TEST_F(UnlockCommandTest, RunningItAgainChangesNothing) {
    SetUnlockRows({{"Sold1", 100}});
    SetUpgradeRows({{"Sold1", 2, 50}, {"Sold1", 3, 80}});
    Building b = Shop(1);
    // The third command names no level. It accepts the building at level 2 as it is, while an
    // explicit lower level would be refused.
    const std::string out = Run("unlock Sold1 2\nunlock Sold1 2\nunlock Sold1\n");
    EXPECT_EQ(exitCode, 0) << out;
    EXPECT_NE(out.find("ok 1 unlock Sold1 2 = Sold1 built, level 2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("ok 2 unlock Sold1 2 = Sold1 already built, level 2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("ok 3 unlock Sold1 = Sold1 already built, level 2\n"), std::string::npos) << out;
    // Three successful commands leave one event of each kind, so a repeated command reports
    // nothing to the analytics again.
    EXPECT_EQ(Sent("Unlock").size(), 1u);
    EXPECT_EQ(Sent("Upgrade").size(), 1u);
    EXPECT_EQ(b.upgrade->CurrentLevel, 2);
    EXPECT_EQ(b.upgradeMoneyText->text, "80");
}

TEST_F(UnlockCommandTest, WithoutTheBuildingInTheSceneTheStoreChangesAndTheBuildingReadsItWhenMade) {
    SetUnlockRows({{"Sold1", 100}});
    SetUpgradeRows({{"Sold1", 2, 50}, {"Sold1", 3, 80}});
    // No building exists yet, so the command can only work on the stored values. The one made
    // afterwards has to take its status and level from them.
    const std::string out = Run("unlock Sold1 3\n");
    EXPECT_EQ(exitCode, 0) << out;
    EXPECT_EQ(Prefs::GetInt("Sold1"), 3);
    EXPECT_EQ(Prefs::GetInt("Sold1_level"), 3);
    EXPECT_EQ(Sent("Unlock").size(), 1u);
    Building b = Shop(1);
    EXPECT_EQ(b.lock->CurrentStatus, BuildingStatus::Builded);
    EXPECT_EQ(b.upgrade->CurrentLevel, 3);
    // Level 3 is the last one with an upgrade row, so no "upgrade" part is shown, unlike a station
    // that still has a level to offer.
    EXPECT_EQ(b.Shown(), "unlock normal");
}

TEST_F(UnlockCommandTest, AFactoryWaitingForItsCameraShowIsBuiltAtOnce) {
    SetUnlockRows({{"Sold1", 30}, {"WashFactory1", 500, 0, "Sold1"}});
    MakeCameraRig();
    // The shop is not kept in a variable because only its place in the scene matters: unlocking it
    // is what opens the factory gated by Sold1.
    Shop(1);
    Building wash = Make(BuildingNames::WashFactory, BuildingTypes::Factory);
    Frames(1);

    Run("unlock Sold1\n");
    // This has to hold before the second command runs. Without a pending camera show the test
    // would only repeat an ordinary unlock.
    ASSERT_TRUE(wash.lock->IsWaitingForShow());
    const std::string out = Run("unlock WashFactory1\n");
    EXPECT_EQ(exitCode, 0) << out;
    EXPECT_EQ(wash.lock->CurrentStatus, BuildingStatus::Builded);
    EXPECT_FALSE(wash.lock->IsWaitingForShow());
    // Counting starts after both unlocks, so a change raised during the next six seconds can only
    // come from what was still pending, such as the show's callback.
    int changes = 0;
    engine::Connection listener = GameData::OnBuildingStatusChange.Connect([&] { ++changes; });
    // The show still runs, but its callback finds nothing left to change.
    RunFor(6);
    EXPECT_EQ(wash.lock->CurrentStatus, BuildingStatus::Builded);
    EXPECT_EQ(wash.Shown(), "unlock normal");
    EXPECT_EQ(changes, 0);
    // One event for Sold1 and one for WashFactory1; a third would mean that the show had unlocked
    // the factory again.
    EXPECT_EQ(Sent("Unlock").size(), 2u);
}

}  // namespace
