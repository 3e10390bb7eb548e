/*
 * Checks the building, car and race progress that GameData keeps, by calling its setters and
 * getters and then looking where a result can show: the stored Prefs key, the task list, an event,
 * the log or the analytics lines. GameData answers from a cache, so a test that changes Prefs
 * underneath a value already read has to call ClearCache or Relaunch before the new one is seen.
 * The table-driven tests reuse one fixture for all their rows, so they empty the shared task list
 * or log capture on each pass. Chance is made fixed by seeding the next percent roll right before
 * the call that uses it.
 */
#include "game/core/GameData.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "game/config/ConfigManager.h"
#include "game/core/GameManager.h"
#include "tests/game/core/GameDataFixture.h"

namespace {

using engine::Prefs;
using game::BuildingStatus;
using game::GameData;
using Task = std::pair<std::string, int>;

// Adds to the shared fixture a count of building status announcements, so that a test can show
// that merely storing a status raises none.
class GameDataTest : public testsupport::GameDataFixture {
  protected:
    void SetUp() override {
        // The base set-up goes first, so the listener is attached only once the shared fixture is
        // in place.
        GameDataFixture::SetUp();
        statusListener = GameData::OnBuildingStatusChange.Connect([this] { ++statusEvents; });
    }
    // The handler captures this, so the connection is kept as a member beside the counter it
    // raises.
    engine::Connection statusListener;
    int statusEvents = 0;
};

// On an empty store each getter falls back to its default. The last check proves that reading is
// free of writes: three reads leave no key behind.
TEST_F(GameDataTest, UnseenBuildingsAreHiddenAtLevelOneWithNothingPaid) {
    EXPECT_EQ(GameData::GetBuildingData("WashFactory1"), BuildingStatus::LimitHide);
    EXPECT_EQ(GameData::GetBuildingLevelData("WashFactory1"), 1);
    EXPECT_EQ(GameData::GetBuildingUsedMoney("WashFactory1"), 0);
    EXPECT_TRUE(store->Keys().empty());
}

// The building already holds 3, which is Builded, so setting Builded again must stop early even
// with the manual flag. If it went on, a task would fire and the 40 coins paid would be cleared to
// 0.
TEST_F(GameDataTest, SettingTheCurrentStatusDoesNothing) {
    Prefs::SetInt("PaintedFactory1.WorkStation1", 3);
    Prefs::SetInt("PaintedFactory1.WorkStation1Money", 40);
    GameData::SetBuildingData("PaintedFactory1.WorkStation1", BuildingStatus::Builded, true);
    EXPECT_TRUE(tasks.empty());
    EXPECT_EQ(Prefs::GetInt("PaintedFactory1.WorkStation1Money"), 40);

    // An unseen building already reads as LimitHide, so this is no change either and must not
    // create a key.
    GameData::SetBuildingData("JunkYard1", BuildingStatus::LimitHide, false);
    EXPECT_FALSE(Prefs::HasKey("JunkYard1"));
}

// The payment of 150 is stored before the status, so that its fate can be seen: a manual unlock
// turns it into 0, any other leaves 150. The building's name alone decides which task fires, and
// the flag has no part in that.
TEST_F(GameDataTest, BuildingBuiltFiresItsTaskAndAManualUnlockClearsThePayment) {
    struct Case {
        const char* name;
        bool manual;
        const char* task;  // "" for none
    };
    // The factory number counts in the match: WashFactory1.WorkStation3 has a task and
    // WashFactory2.WorkStation1 has none. Both values of the flag appear among the rows with a
    // task, which keeps the two rules apart.
    const Case cases[] = {
        {"PaintedFactory1.WorkStation1", true, "BuildAllPaintStation"},
        {"PaintedFactory1.WorkStation2", false, "BuildAllPaintStation"},
        {"WashFactory1.WorkStation3", true, "BuildAllWashStation"},
        {"StickerFactory1.WorkStation1", false, "BuildAllStickerStation"},
        {"CarShop1.ParkingIn4", true, "UnlockAllParking"},
        {"JunkYard1.ParkingOut1", false, "UnlockAllParking"},
        // The first match wins.
        {"WashFactory1.WorkStation1.ParkingIn1", false, "BuildAllWashStation"},
        {"JunkYard1", true, ""},
        {"WashFactory2.WorkStation1", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list gathers tasks from all passes, and the comparison below is exact, so it starts
        // empty for each row.
        tasks.clear();
        GameData::SetBuildingUsedMoney(c.name, 150);
        GameData::SetBuildingData(c.name, BuildingStatus::Builded, c.manual);

        EXPECT_EQ(GameData::GetBuildingData(c.name), BuildingStatus::Builded);
        EXPECT_EQ(Prefs::GetInt(c.name), 3);
        std::vector<Task> expected;
        // An empty task text leaves the expected list empty, so the comparison then demands that
        // nothing fired.
        if (*c.task) expected.emplace_back(c.task, 1);
        EXPECT_EQ(tasks, expected);
        EXPECT_EQ(GameData::GetBuildingUsedMoney(c.name), c.manual ? 0 : 150);
        // The payment lives under the name plus "Money". It is read from the store as well, since
        // the getter could answer from the cache while the key still held the old amount.
        EXPECT_EQ(Prefs::GetInt(std::string(c.name) + "Money"), c.manual ? 0 : 150);
    }
    // Storing a status is not announcing it: the unlocking building raises the event itself.
    EXPECT_EQ(statusEvents, 0);
}

// The manual flag is true on purpose: it clears a payment only together with Builded, so the 70
// paid must outlast both PrepareBuild and Locked.
TEST_F(GameDataTest, OtherStatusesAreStoredWithoutSideEffects) {
    GameData::SetBuildingUsedMoney("WashFactory1.WorkStation1", 70);
    GameData::SetBuildingData("WashFactory1.WorkStation1", BuildingStatus::PrepareBuild, true);
    GameData::SetBuildingData("WashFactory1.WorkStation1", BuildingStatus::Locked, true);
    // Locked is stored as 1, and being the later of the two writes it is the one that stays.
    EXPECT_EQ(Prefs::GetInt("WashFactory1.WorkStation1"), 1);
    EXPECT_EQ(Prefs::GetInt("WashFactory1.WorkStation1Money"), 70);
    EXPECT_TRUE(tasks.empty());
}

// Reaching level 5 fires a task chosen by the kind of building. Level 4 is the nearest value that
// must stay silent, and TruckShop1 has no such task even at 5.
TEST_F(GameDataTest, LevelsFireTheTopLevelTaskAtFive) {
    struct Case {
        const char* name;
        int level;
        const char* task;
    };
    // The order of rows for one building matters, because the store is kept between passes and a
    // level cannot go down. With JunkYard1 at 5 first, the row for 4 would be refused.
    const Case cases[] = {
        {"JunkYard1", 4, ""},
        {"JunkYard1", 5, "UpdateJunkYardToTop"},
        {"WashFactory1.WorkStation2", 5, "UpdateAllWashStationToTop"},
        {"PaintedFactory1.WorkStation1", 5, "UpdateAllPaintStationToTop"},
        {"StickerFactory1.WorkStation4", 5, "UpdateAllStickerStationToTop"},
        {"TruckShop1", 1, ""},
        {"TruckShop1", 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.level));
        tasks.clear();
        GameData::SetBuildingLevelData(c.name, c.level);
        EXPECT_EQ(GameData::GetBuildingLevelData(c.name), c.level);
        EXPECT_EQ(Prefs::GetInt(std::string(c.name) + "_level"), c.level);
        std::vector<Task> expected;
        if (*c.task) expected.emplace_back(c.task, 1);
        EXPECT_EQ(tasks, expected);
    }
}

// A refused value must leave both the cached and the stored one as they were. After the level 3 is
// set, 0, -2 and 2 are each turned away and both places still say 3.
TEST_F(GameDataTest, ImpossibleLevelsAndNamesAreRefused) {
    GameData::SetBuildingLevelData("JunkYard1", 3);
    GameData::SetBuildingLevelData("JunkYard1", 0);
    GameData::SetBuildingLevelData("JunkYard1", -2);
    EXPECT_EQ(GameData::GetBuildingLevelData("JunkYard1"), 3);
    EXPECT_EQ(Prefs::GetInt("JunkYard1_level"), 3);
    // Levels only rise.
    GameData::SetBuildingLevelData("JunkYard1", 2);
    EXPECT_EQ(GameData::GetBuildingLevelData("JunkYard1"), 3);
    EXPECT_EQ(Prefs::GetInt("JunkYard1_level"), 3);
    EXPECT_TRUE(engine::Log::Contains("SetBuildingLevelData: level 2 of 'JunkYard1' is below its level 3"));
    // Four calls were made and one was accepted, the step to 3, so exactly one upgrade is
    // reported.
    EXPECT_EQ(Sent("Upgrade").size(), 1u);

    GameData::SetBuildingData("", BuildingStatus::Builded, true);
    GameData::SetBuildingUsedMoney("", 5);
    GameData::UnlockNewCar("");
    // Keys are put together from the name, so an empty name let through would leave behind "",
    // "Money" or the bare prefix "Car_".
    EXPECT_FALSE(Prefs::HasKey(""));
    EXPECT_FALSE(Prefs::HasKey("Money"));
    EXPECT_FALSE(Prefs::HasKey("Car_"));
    EXPECT_TRUE(engine::Log::Contains("empty name"));

    // A negative payment must not reach the store: -20 ends up as 0.
    GameData::SetBuildingUsedMoney("JunkYard1", -20);
    EXPECT_EQ(Prefs::GetInt("JunkYard1Money"), 0);
}

TEST_F(GameDataTest, BadStoredBuildingValuesAreRepairedOnRead) {
    // Each key holds one kind of bad value. The statuses 7 and -1 match no known status and read
    // as LimitHide, while the text "3" still counts as the number 3, Builded.
    Prefs::SetInt("A1", 7);
    Prefs::SetInt("A2", -1);
    Prefs::SetString("A3", "3");
    Prefs::SetInt("A1_level", -4);
    Prefs::SetInt("A2_level", 2000000000);
    Prefs::SetInt("A1Money", -90);
    EXPECT_EQ(GameData::GetBuildingData("A1"), BuildingStatus::LimitHide);
    EXPECT_EQ(GameData::GetBuildingData("A2"), BuildingStatus::LimitHide);
    EXPECT_EQ(GameData::GetBuildingData("A3"), BuildingStatus::Builded);
    EXPECT_EQ(GameData::GetBuildingLevelData("A1"), 1);
    // A2 has no upgrade rows: no play takes it past level 1.
    EXPECT_EQ(GameData::GetBuildingLevelData("A2"), 1);
    EXPECT_EQ(GameData::GetBuildingUsedMoney("A1"), 0);
    // Nothing stored is touched until the game writes the key again.
    EXPECT_EQ(Prefs::GetInt("A1"), 7);
    EXPECT_EQ(Prefs::GetInt("A2_level"), 2000000000);
    EXPECT_TRUE(engine::Log::Contains("Stored status of building 'A1' is 7"));
}

// The highest level among a building's own rows is the ceiling for its stored level. With rows 2,
// 3 and 5 for JunkYard1, a stored 12 reads as 5, while 4 is kept although it has no row. A
// building without rows reads as 1, but only if the table has some rows; an empty table sets no
// ceiling and 12 stays 12.
TEST_F(GameDataTest, StoredLevelsPastTheUpgradeTablesLastRowReadAsThatRow) {
    struct Case {
        const char* what;
        std::string table;  // BuildUpgradeTemplate's text
        const char* name;
        int stored;
        int read;
    };
    // Keys only matter here: each row costs 1 coin.
    std::string rows;
    // Makes one text out of the keys: fields are parted by "%^%" and rows by "%-%", which goes in
    // front of each row but the first.
    for (const char* key :
         {"JunkYard1:2", "JunkYard1:3", "JunkYard1:5", "TruckShop1:9", "JunkYard1.ParkingOut1:7"})
        rows += std::string(rows.empty() ? "" : "%-%") + key + "%^%1%^%0%^%";
    // JunkYard1.ParkingOut is the beginning of the key JunkYard1.ParkingOut1 and must not borrow
    // its level 7. Likewise TruckShop1 stops at its own 9 and not at the 5 of JunkYard1.
    const Case cases[] = {
        {"past the last row", rows, "JunkYard1", 12, 5},
        {"at the last row", rows, "JunkYard1", 5, 5},
        {"below it, in a gap of the rows", rows, "JunkYard1", 4, 4},
        {"another building's rows", rows, "TruckShop1", 40, 9},
        {"no rows of its own", rows, "JunkYard1.ParkingOut", 3, 1},
        {"a table without rows says nothing", "", "JunkYard1", 12, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string table = c.table;
        // The lambda holds its own copy of the text, so it does not depend on this pass's local
        // variable once the pass is over.
        game::ConfigManager::SetTextSource([table](const std::string& name) -> std::optional<std::string> {
            return name == "BuildUpgradeTemplate" ? table : std::string();
        });
        // The source is swapped before Reset and the level stored before ClearCache, so that the
        // read below starts from this row's data and not from the last one's.
        game::ConfigManager::Reset();
        const std::string key = std::string(c.name) + "_level";
        Prefs::SetInt(key, c.stored);
        GameData::ClearCache();
        // Several rows share the key JunkYard1_level, so a warning left from an earlier row could
        // pass for this row's.
        engine::Log::ClearCapture();
        EXPECT_EQ(GameData::GetBuildingLevelData(c.name), c.read);
        // One check works both ways: the warning must be there when the value read differs from
        // the stored one, and must be absent when they agree.
        EXPECT_EQ(engine::Log::Contains("Stored value of '" + key + "' is " + std::to_string(c.stored) +
                                        ", out of range; using " + std::to_string(c.read)),
                  c.read != c.stored);
        // Read once for the run: one line at most.
        GameData::GetBuildingLevelData(c.name);
        // Counts lines by the key and not by the whole message, so a second warning in other words
        // would be caught too.
        size_t lines = 0;
        for (const engine::LogLine& line : engine::Log::Captured())
            lines += line.text.find(key) != std::string::npos ? 1 : 0;
        EXPECT_EQ(lines, c.read != c.stored ? 1u : 0u);
        // The correction is made in memory only. After 12 was read as 5, the store still says 12.
        EXPECT_EQ(Prefs::GetInt(key), c.stored);
    }
}

// Given a price, the getter keeps the answer between 0 and that price. So 5000 of 300 reads as 300
// and -90 as 0, and a price of 0 or below leaves no room at all: 40 of -5 reads as 0.
TEST_F(GameDataTest, APaidAmountIsReadAsAtMostThePrice) {
    struct Case {
        int stored;
        int price;
        int read;
    };
    const Case cases[] = {{40, 300, 40}, {300, 300, 300}, {5000, 300, 300},
                          {40, 0, 0},    {40, -5, 0},     {-90, 300, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " of " + std::to_string(c.price));
        Prefs::SetInt("Sold1Money", c.stored);
        // All rows use the same key, so the amount cached for the row before has to go.
        GameData::ClearCache();
        engine::Log::ClearCapture();
        EXPECT_EQ(GameData::GetBuildingUsedMoney("Sold1", c.price), c.read);
        // This wording belongs to amounts cut down to the price, so -90 must not produce it. The
        // price in the message is the one after a negative was raised to 0: 40 of -5 is logged as
        // above the price 0, which is why c.read fills both places.
        const bool clamped = c.stored > c.read && c.stored >= 0;
        EXPECT_EQ(engine::Log::Contains("Stored value of 'Sold1Money' is " + std::to_string(c.stored) +
                                        ", above the price " + std::to_string(c.read) + "; using " +
                                        std::to_string(c.read)),
                  clamped);
        EXPECT_EQ(Prefs::GetInt("Sold1Money"), c.stored);
    }
}

// The setters fill the cache, and reads stay with it until the relaunch. Only then does the level
// 4 written underneath show, while the status, the payment and the car come back from their keys
// as they were set.
TEST_F(GameDataTest, ValuesAreCachedForTheRunAndReadBackAfterARestart) {
    GameData::SetBuildingData("JunkYard1", BuildingStatus::Builded, false);
    GameData::SetBuildingLevelData("JunkYard1", 2);
    GameData::SetBuildingUsedMoney("JunkYard1", 35);
    GameData::UnlockNewCar("Halley");

    // The cache answers even after the store moved on underneath.
    Prefs::SetInt("JunkYard1_level", 4);
    EXPECT_EQ(GameData::GetBuildingLevelData("JunkYard1"), 2);

    Relaunch(engine::Date{2026, 3, 15});
    EXPECT_EQ(GameData::GetBuildingData("JunkYard1"), BuildingStatus::Builded);
    EXPECT_EQ(GameData::GetBuildingLevelData("JunkYard1"), 4);
    EXPECT_EQ(GameData::GetBuildingUsedMoney("JunkYard1"), 35);
    EXPECT_TRUE(GameData::IsUnlockedCar("Halley"));
    // A car that was never unlocked stays locked after the relaunch, so the answer hangs on the
    // car's name.
    EXPECT_FALSE(GameData::IsUnlockedCar("Flora-8-blue"));
}

TEST_F(GameDataTest, UnlockingACarMarksItNewAndAnnouncesIt) {
    int unlocks = 0;
    std::vector<std::string> shown;
    // Both connections are declared after the locals they capture by reference, so they are
    // destroyed before them.
    engine::Connection a = GameData::OnCarUnlock.Connect([&] {
        ++unlocks;
        // Asked from inside the handler: the car has to be recorded before the event is raised, or
        // a listener that looks at once would still see it as locked.
        EXPECT_TRUE(GameData::IsUnlockedCar("Halley"));
    });
    engine::Connection b =
        GameData::OnShowUnlockNewCar.Connect([&](const std::string& car) { shown.push_back(car); });
    EXPECT_FALSE(GameData::IsUnlockedCar("Halley"));

    GameData::UnlockNewCar("Halley");
    EXPECT_TRUE(GameData::IsUnlockedCar("Halley"));
    EXPECT_EQ(Prefs::GetInt("Car_Halley"), 1);
    EXPECT_EQ(Prefs::GetInt("NewItem_Halley"), 1);
    EXPECT_EQ(Prefs::GetInt("GarageNew"), 1);
    // An unlock sets the chance for the next car to 25, the starting point of the climb tested
    // below.
    EXPECT_EQ(Prefs::GetInt("CarUnlockRatio"), 25);
    EXPECT_EQ(unlocks, 1);
    EXPECT_EQ(shown, std::vector<std::string>{"Halley"});
    // One unlock counts for two tasks, and the comparison fixes their order as well.
    EXPECT_EQ(tasks, (std::vector<Task>{{"UnlockCar", 1}, {"UnlockAllCar", 1}}));
}

// A check succeeds when the roll is at most the ratio: 25 passes at 25, while 99 fails at 25, 50
// and 75 and passes at 100. With no ratio stored the chance is full, so even 99 succeeds.
TEST_F(GameDataTest, NewCarChanceStartsCertainThenGrowsByAQuarterAfterEachFailure) {
    SeedNextPercentRoll([](int r) { return r == 99; });
    EXPECT_TRUE(GameData::CheckCanUnlockNewCar());
    // The default is used without being written, and a success leaves the stored ratio alone, as
    // the checks for 25 and 100 further down show too.
    EXPECT_FALSE(Prefs::HasKey("CarUnlockRatio"));

    GameData::UnlockNewCar("Halley");
    SeedNextPercentRoll([](int r) { return r == 25; });
    EXPECT_TRUE(GameData::CheckCanUnlockNewCar());
    EXPECT_EQ(Prefs::GetInt("CarUnlockRatio"), 25);

    const int expectedAfterFailure[] = {50, 75, 100};
    for (int ratio : expectedAfterFailure) {
        // The seed fixes only the next roll, so it is set again before each check.
        SeedNextPercentRoll([](int r) { return r == 99; });
        EXPECT_FALSE(GameData::CheckCanUnlockNewCar());
        EXPECT_EQ(Prefs::GetInt("CarUnlockRatio"), ratio);
    }
    // The fourth check after an unlock always succeeds.
    SeedNextPercentRoll([](int r) { return r == 99; });
    EXPECT_TRUE(GameData::CheckCanUnlockNewCar());
    EXPECT_EQ(Prefs::GetInt("CarUnlockRatio"), 100);
}

// A stored -400 counts as 0, so a roll of 0 just passes and 1 fails. The failure then writes 0 +
// 25 = 25, where adding to the raw value would have given -375.
TEST_F(GameDataTest, NewCarChanceReadsAStoredRatioInRange) {
    Prefs::SetInt("CarUnlockRatio", -400);
    SeedNextPercentRoll([](int r) { return r == 0; });
    EXPECT_TRUE(GameData::CheckCanUnlockNewCar());
    SeedNextPercentRoll([](int r) { return r == 1; });
    EXPECT_FALSE(GameData::CheckCanUnlockNewCar());
    EXPECT_EQ(Prefs::GetInt("CarUnlockRatio"), 25);
}

// A climb needs a roll of at most 50, a lead of less than four levels and a level below 80. At 5
// against 2 the lead is 3 and 50 is enough; at 6 against 2 the lead is 4 and even a roll of 0
// changes nothing.
TEST_F(GameDataTest, ComputerCarsClimbOnlyByChanceAndNeverFarAheadOfThePlayer) {
    struct Case {
        const char* what;
        int ai;
        int player;
        int roll;
        int after;
    };
    const Case cases[] = {
        {"within reach, lucky roll", 5, 2, 50, 6},
        {"within reach, unlucky roll", 5, 2, 51, 5},
        {"four ahead", 6, 2, 0, 6},
        {"behind the player", 3, 10, 0, 4},
        {"at the cap", 80, 80, 0, 80},
    };
    GameData& data = GameData::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::SetInt("AICarLevel", c.ai);
        Prefs::SetInt("PlayerCarLevel", c.player);
        // Both levels were written straight to the store, so the ones cached by the previous row
        // must be dropped.
        GameData::ClearCache();
        SeedNextPercentRoll([&](int r) { return r == c.roll; });
        data.AddAiCarLevelByChance();
        EXPECT_EQ(data.GetAICarLevel(), c.after);
        EXPECT_EQ(Prefs::GetInt("AICarLevel"), c.after);
    }
}

TEST_F(GameDataTest, PlayerCarLevelRisesToTheCapAndAlwaysAnnounces) {
    GameData& data = GameData::Instance();
    int changes = 0;
    engine::Connection c = data.OnPlayerCarLevelChange.Connect([&] { ++changes; });
    EXPECT_EQ(data.GetPlayerCarLevel(), 1);
    data.AddPlayerCarLevel();
    EXPECT_EQ(data.GetPlayerCarLevel(), 2);
    EXPECT_EQ(Prefs::GetInt("PlayerCarLevel"), 2);
    EXPECT_EQ(changes, 1);

    Prefs::SetInt("PlayerCarLevel", 80);
    GameData::ClearCache();
    // At 80 the level stays put but the event is raised all the same, which takes the count from 1
    // to 2.
    data.AddPlayerCarLevel();
    EXPECT_EQ(data.GetPlayerCarLevel(), 80);
    EXPECT_EQ(changes, 2);

    // Levels outside 1 to 80 are pulled to the nearer end when read: 300 becomes 80 and 0 becomes
    // 1.
    Prefs::SetInt("PlayerCarLevel", 300);
    Prefs::SetInt("AICarLevel", 0);
    GameData::ClearCache();
    EXPECT_EQ(data.GetPlayerCarLevel(), 80);
    EXPECT_EQ(data.GetAICarLevel(), 1);
}

// UseCrashCar takes one car and tells whether there was one to take. On an empty bank it must
// return false and leave the count at 0, not at -1.
TEST_F(GameDataTest, CrashedCarsAreBankedAndTaken) {
    GameData& data = GameData::Instance();
    EXPECT_FALSE(data.UseCrashCar());
    data.AddCrashCar();
    data.AddCrashCar();
    EXPECT_EQ(Prefs::GetInt("CrashCarCount"), 2);
    EXPECT_TRUE(data.UseCrashCar());
    EXPECT_EQ(Prefs::GetInt("CrashCarCount"), 1);
    EXPECT_TRUE(data.UseCrashCar());
    EXPECT_FALSE(data.UseCrashCar());
    EXPECT_EQ(Prefs::GetInt("CrashCarCount"), 0);

    // This is the largest int. One more would overflow, so the count has to stay where it is.
    Prefs::SetInt("CrashCarCount", 2147483647);
    GameData::ClearCache();
    data.AddCrashCar();
    EXPECT_EQ(Prefs::GetInt("CrashCarCount"), 2147483647);
}

// Each payment adds to the total, reports its own amount to the task and raises one boost. Hence
// the tasks say 30 and 45 while the total is 75.
TEST_F(GameDataTest, RaceCarPaymentsAddUpAndGiveASmallBoost) {
    GameData& data = GameData::Instance();
    int boosts = 0;
    engine::Connection c = data.OnPlayerCarSmallBoost.Connect([&] { ++boosts; });
    data.AddPlayerCarUsedMoney(30);
    data.AddPlayerCarUsedMoney(45);
    EXPECT_EQ(data.GetPlayerCarUsedMoney(), 75);
    EXPECT_EQ(Prefs::GetInt("PlayerCarUsedMoney"), 75);
    EXPECT_EQ(boosts, 2);
    EXPECT_EQ(tasks, (std::vector<Task>{{"RacingCost", 30}, {"RacingCost", 45}}));
    // The setter replaces the total and does not add to it, so 75 becomes 0.
    data.SetPlayerCarUsedMoney(0);
    EXPECT_EQ(Prefs::GetInt("PlayerCarUsedMoney"), 0);
}

TEST_F(GameDataTest, FactoryAndCrusherReportTheirTasksAndRequestAnInterstitial) {
    GameData& data = GameData::Instance();
    // The request is looked for in the log. The capture is not cleared between the two calls, so
    // the result is a running total: 1, then 2.
    auto requests = [] {
        size_t n = 0;
        for (const auto& line : engine::Log::Captured())
            n += line.text.find("ShowInterstitialAdWithAction") != std::string::npos ? 1 : 0;
        return n;
    };
    data.FinishCreateCar();
    EXPECT_EQ(requests(), 1u);
    data.FinishDestoryCrashCar();
    EXPECT_EQ(requests(), 2u);
    EXPECT_EQ(tasks, (std::vector<Task>{{"CreateCar", 1}, {"DestoryCrashCar", 1}}));
}

// Movement is allowed from the start, and a single Moveable is enough to lift a CantMove.
TEST_F(GameDataTest, MovementPermission) {
    GameData& data = GameData::Instance();
    EXPECT_TRUE(data.IsCanMove());
    data.CantMove();
    EXPECT_FALSE(data.IsCanMove());
    data.Moveable();
    EXPECT_TRUE(data.IsCanMove());
}

// Nothing is set up first, so these are the answers the game gets by default; changing one of them
// makes this test fail.
TEST_F(GameDataTest, SwitchesOfThisBuild) {
    EXPECT_FALSE(GameData::IsConfigB());
    EXPECT_FALSE(GameData::IsConfigNew());
    EXPECT_TRUE(GameData::IsRunningCoolDownTest());
    EXPECT_TRUE(GameData::IsShowGarageTest());
    EXPECT_FALSE(GameData::IsShowMoneyBoxTest());
    EXPECT_TRUE(GameData::IsTaskShowTest());
    EXPECT_EQ(GameData::GetConfigTestValue(), "A");
}

// Pairs of calls show what is reported and what is not. The manual build sends Unlock and the
// other one does not. Level 1, which an unseen building has already, sends no Upgrade, while level
// 2 does.
TEST_F(GameDataTest, ProgressIsReportedToAnalyticsWithPlayTimeAndDay) {
    game::GameManager::Instance();  // play time 0, first day
    GameData::SetBuildingData("PaintedFactory1.WorkStation1", BuildingStatus::Builded, true);
    GameData::SetBuildingData("PaintedFactory1.WorkStation2", BuildingStatus::Builded, false);
    GameData::SetBuildingLevelData("JunkYard1", 1);
    GameData::SetBuildingLevelData("JunkYard1", 2);
    GameData::UnlockNewCar("Halley");
    GameData& data = GameData::Instance();
    data.FinishCreateCar();
    data.FinishDestoryCrashCar();
    data.AddPlayerCarLevel();
    // The player has just risen to 2 and the computer car is at 1, so with a roll of 0 it climbs
    // for certain and reports level 2.
    SeedNextPercentRoll([](int r) { return r == 0; });
    data.AddAiCarLevelByChance();

    EXPECT_EQ(Sent("Unlock"), std::vector<std::string>{"name=PaintedFactory1.WorkStation1,time=0,day=1"});
    EXPECT_EQ(Sent("Upgrade"), std::vector<std::string>{"name=JunkYard1,level=2,time=0,day=1"});
    EXPECT_EQ(Sent("UnlockCar"), std::vector<std::string>{"carName=Halley,time=0,day=1"});
    EXPECT_EQ(Sent("FinishCreateCar"), std::vector<std::string>{"time=0,day=1"});
    EXPECT_EQ(Sent("PlayerCarUpdate"), std::vector<std::string>{"level=2,time=0,day=1"});
    EXPECT_EQ(Sent("AICarUpdate"), std::vector<std::string>{"level=2,time=0,day=1"});

    // At the cap nothing is reported.
    Prefs::SetInt("PlayerCarLevel", 80);
    GameData::ClearCache();
    data.AddPlayerCarLevel();
    // The one event is the earlier rise to 2. The call at level 80 added none.
    EXPECT_EQ(Sent("PlayerCarUpdate").size(), 1u);
}

TEST_F(GameDataTest, AnalyticsParametersEndWithPlayTimeAndDay) {
    game::GameManager* manager = game::GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    const game::AnalyticsParameters sent = GameData::WithTimeAndDay({{"name", std::string("JunkYard1")}});
    // The size is asserted, so that the test ends here and does not index past a shorter list.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].first, "name");
    // The two added entries follow the caller's own, in the order time, day. Their numbers are
    // spelled as int64_t, so the kind of value expected is not left to a conversion.
    EXPECT_EQ(sent[1],
              (std::pair<std::string, game::AnalyticsValue>{"time", int64_t{manager->GetGamePlayTime()}}));
    EXPECT_EQ(sent[2], (std::pair<std::string, game::AnalyticsValue>{"day", int64_t{1}}));
}

}  // namespace
