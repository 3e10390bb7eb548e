/*
 * Checks how the sticker control loads, unlocks, draws and prices stickers, using a six-row table
 * served from memory and values written straight into Prefs. A test seeds the keys first and calls
 * MakeControl after that, because the control reads its state when it wakes. Chain progress is one
 * level number under StickerUnlockedNo, while a task reward gets its own Sticker_ key by name.
 * Results are read back through the getters, the stored keys, the captured log, and the events and
 * tasks that the base fixture records.
 */
#include "game/stickers/StickerControl.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "game/config/ConfigManager.h"
#include "tests/game/core/GameDataFixture.h"

namespace {

// Four stickers in the chain (Dull carries a broken class) and two task stickers past its end.
constexpr const char* StickerTable =
    "1%^%Ice%^%0%^%1%^%0%^%0%^%0.8%^%False%^%0%-%"
    "2%^%Flame%^%10%^%2%^%3%^%2%^%0.8%^%False%^%0%-%"
    "3%^%Bolt%^%20%^%3%^%5%^%4%^%0.8%^%False%^%0%-%"
    "4%^%Dull%^%30%^%0%^%5%^%4%^%0.8%^%False%^%0%-%"
    "101%^%Crown%^%0%^%4%^%0%^%0%^%1.0%^%True%^%18%-%"
    "102%^%Gem%^%0%^%5%^%0%^%0%^%1.0%^%True%^%23";

class StickerControlTest : public testsupport::GameDataFixture {
  protected:
    void SetUp() override {
        GameDataFixture::SetUp();
        // Runs after the base SetUp so that the test table is the last text source set before a
        // control is made.
        ServeTables();
    }
    // Serves the table again for the relaunched game, so a control made after Relaunch reads the
    // same rows as the one before it.
    void OnRelaunch() override { ServeTables(); }

    // The lambda reads the member `table` when it is called, not when it is installed. A test can
    // therefore assign new text and call ConfigManager::Reset() without setting the source again.
    // Other table names get an empty string, which is an existing but empty text rather than
    // nullopt.
    void ServeTables() {
        game::ConfigManager::SetTextSource([this](const std::string& name) -> std::optional<std::string> {
            return name == "StickerTemplate" ? table : std::string();
        });
        // Drops what was loaded before, so the next lookup goes through the source just set.
        game::ConfigManager::Reset();
    }

    /// A control on a fresh object, awake (and so loaded) as the scene makes it.
    game::StickerControl* MakeControl() {
        return runtime->CreateObject("StickerControl")->AddComponent<game::StickerControl>();
    }

    // Counts captured lines that are warnings and contain `part`. The count covers the log since
    // it was last cleared, so a test with several controls sees the warnings of all of them.
    static size_t Warnings(const std::string& part) {
        size_t n = 0;
        for (const engine::LogLine& line : engine::Log::Captured())
            n += line.level == engine::LogLevel::Warning && line.text.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    // A copy per test, so replacing or clearing it cannot leak into the next test.
    std::string table = StickerTable;
};

// With no keys stored the level is 1, which owns Ice. The piece text "0/10" is the pieces held
// over Flame's price of 10 in the table.
TEST_F(StickerControlTest, FirstStartOwnsTheLevelOneStickerAndWritesNothing) {
    game::StickerControl* stickers = MakeControl();

    EXPECT_EQ(stickers->GetUnlockedStickers(), std::vector<std::string>{"Ice"});
    EXPECT_EQ(stickers->GetCurrentLevel(), 1);
    EXPECT_EQ(stickers->GetNextStickerName(), "Flame");
    EXPECT_EQ(stickers->GetCollectPiece(), 0);
    EXPECT_EQ(stickers->GetNextStickerPieceNumber(), "0/10");
    EXPECT_FLOAT_EQ(stickers->GetProgress(), 0.0f);
    EXPECT_EQ(stickers->GetRandomSticker(), "Ice");
    EXPECT_EQ(stickers->GetAllStickers().size(), 6u);
    // Loading must not write the defaults back: a missing key stays missing until something is
    // really unlocked or collected.
    EXPECT_FALSE(engine::Prefs::HasKey("StickerUnlockedNo"));
    EXPECT_FALSE(engine::Prefs::HasKey("StickerCollectPiece"));
    for (const engine::LogLine& line : engine::Log::Captured())
        EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
}

// Each row is a fresh start from one stored state. Levels below 1 load as level 1, levels past the
// chain load as its end, and both warn.
TEST_F(StickerControlTest, StoredLevelGivesTheOwnedChainAndTheNextInLine) {
    struct Case {
        const char* what;
        std::optional<std::string> storedText;  // stored as text when set
        std::optional<int> stored;              // stored as a number when set
        int pieces;
        std::vector<std::string> owned;
        std::string next;
        std::string pieceNumber;
        float progress;
        bool warns;
    };
    // The piece text and progress are capped at the price, but the count is not: 35 pieces towards
    // Bolt at 20 give "20/20" and 1.0 while GetCollectPiece still returns 35. With the chain
    // complete there is no next sticker, so name and text are empty and progress is 1.
    const std::vector<Case> cases = {
        {"absent", {}, {}, 0, {"Ice"}, "Flame", "0/10", 0.0f, false},
        {"level 1, some pieces", {}, 1, 4, {"Ice"}, "Flame", "4/10", 0.4f, false},
        {"level 2", {}, 2, 0, {"Ice", "Flame"}, "Bolt", "0/20", 0.0f, false},
        {"pieces past the price", {}, 2, 35, {"Ice", "Flame"}, "Bolt", "20/20", 1.0f, false},
        {"last level", {}, 4, 9, {"Ice", "Flame", "Bolt", "Dull"}, "", "", 1.0f, false},
        {"past the table: the chain, no task sticker",
         {},
         150,
         0,
         {"Ice", "Flame", "Bolt", "Dull"},
         "",
         "",
         1.0f,
         true},
        {"largest int", {}, INT_MAX, 0, {"Ice", "Flame", "Bolt", "Dull"}, "", "", 1.0f, true},
        {"zero", {}, 0, 0, {"Ice"}, "Flame", "0/10", 0.0f, true},
        {"negative", {}, -4, 0, {"Ice"}, "Flame", "0/10", 0.0f, true},
        {"a number in text", std::string("3"), {}, 0, {"Ice", "Flame", "Bolt"}, "Dull", "0/30", 0.0f, true},
        {"not a number", std::string("lots"), {}, 0, {"Ice"}, "Flame", "0/10", 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous row's keys and log lines; without this a stored level or an old
        // warning would carry over into the next row.
        engine::Prefs::DeleteAll();
        engine::Log::ClearCapture();
        if (c.storedText) engine::Prefs::SetString("StickerUnlockedNo", *c.storedText);
        if (c.stored) engine::Prefs::SetInt("StickerUnlockedNo", *c.stored);
        // A row with 0 pieces leaves the key out, so it also covers a missing piece count.
        if (c.pieces != 0) engine::Prefs::SetInt("StickerCollectPiece", c.pieces);

        game::StickerControl* stickers = MakeControl();
        EXPECT_EQ(stickers->GetUnlockedStickers(), c.owned);
        EXPECT_EQ(stickers->GetNextStickerName(), c.next);
        EXPECT_EQ(stickers->GetNextStickerPieceNumber(), c.pieceNumber);
        EXPECT_FLOAT_EQ(stickers->GetProgress(), c.progress);
        EXPECT_EQ(stickers->GetCollectPiece(), c.pieces);
        // A value of the wrong kind and a level out of range are logged with different texts, so
        // either one counts. The text "3" is used as level 3 but still warns.
        EXPECT_EQ(Warnings("StickerUnlockedNo") + Warnings("sticker level") > 0, c.warns);
    }
}

// The multiplier is the class plus one, so Crown with class 4 gives 5. A sticker that is not owned
// reports class 1 whatever its row says: Gem has 5 in the table and still gives 1 and 2.
TEST_F(StickerControlTest, ClassSetsThePriceMultiplier) {
    engine::Prefs::SetInt("StickerUnlockedNo", 4);
    engine::Prefs::SetInt("Sticker_Crown", 1);
    game::StickerControl* stickers = MakeControl();

    struct Case {
        const char* name;
        bool owned;
        int classNo;
        int multiplier;
    };
    const Case cases[] = {
        {"Ice", true, 1, 2},   {"Flame", true, 2, 3}, {"Bolt", true, 3, 4},
        {"Dull", true, 1, 2},  // a class below 1 in the table counts as 1
        {"Crown", true, 4, 5}, {"Gem", false, 1, 2},  {"NoSuchSticker", false, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stickers->IsStickerUnlocked(c.name), c.owned);
        EXPECT_EQ(stickers->GetClassNo(c.name), c.classNo);
        EXPECT_EQ(stickers->GetPriceMultiplier(c.name), c.multiplier);
    }
    // One warning in total, although Dull's class was asked for more than once in the loop.
    EXPECT_EQ(Warnings("Dull has class 0"), 1u);

    // Class 2 gives 1000 * 3 = 3000, and class 0 is raised to 1, giving 1000 * 2 = 2000. Half of
    // INT_MAX times 6 does not fit in an int, so the price stops at INT_MAX instead of wrapping.
    EXPECT_EQ(game::StickerControl::StickeredPrice(1000, 2), 3000);
    EXPECT_EQ(game::StickerControl::StickeredPrice(1000, 0), 2000);
    EXPECT_EQ(game::StickerControl::StickeredPrice(INT_MAX / 2, 5), INT_MAX);
}

// The pool joins the chain up to level 2 with the owned task sticker, and leaves out Bolt, Dull
// and Crown. With three names and 200 draws, an even draw has practically no chance of missing
// one.
TEST_F(StickerControlTest, RandomStickerDrawsEveryOwnedStickerAndNothingElse) {
    engine::Prefs::SetInt("StickerUnlockedNo", 2);
    engine::Prefs::SetInt("Sticker_Gem", 1);
    game::StickerControl* stickers = MakeControl();

    std::set<std::string> drawn;
    for (int i = 0; i < 200; ++i)
        drawn.insert(stickers->GetRandomSticker());
    EXPECT_EQ(drawn, (std::set<std::string>{"Ice", "Flame", "Gem"}));
}

// Follows one chain unlock and one task unlock through the getters, events, keys and tasks, then
// loads the same state in a relaunched game.
TEST_F(StickerControlTest, UnlocksAreStoredUnderTheirKeysAndSurviveARelaunch) {
    game::StickerControl* stickers = MakeControl();
    std::vector<int> unlockLevels;
    int refreshes = 0;
    engine::Connection onUnlock =
        stickers->OnNewStickerUnlock.Connect([&](int level) { unlockLevels.push_back(level); });
    engine::Connection onRefresh = stickers->OnStickerDataRefresh.Connect([&] { ++refreshes; });

    stickers->SetCollectPiece(12);
    stickers->UnlockNextSticker();
    EXPECT_EQ(stickers->GetCurrentLevel(), 2);
    EXPECT_EQ(stickers->GetCollectPiece(), 0);  // pieces past the price are dropped
    EXPECT_EQ(stickers->GetNextStickerName(), "Bolt");
    EXPECT_EQ(engine::Prefs::GetInt("StickerUnlockedNo"), 2);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(engine::Prefs::GetInt("StickerCollectPiece", -1), 0);
    EXPECT_EQ(engine::Prefs::GetInt("NewItem_Flame"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("GarageNew"), 1);

    // A task sticker leaves the pieces and the chain alone.
    stickers->SetCollectPiece(7);
    stickers->UnlockTaskSticker("Crown");
    EXPECT_EQ(stickers->GetCollectPiece(), 7);
    EXPECT_EQ(stickers->GetNextStickerName(), "Bolt");
    EXPECT_EQ(stickers->GetClassNo("Crown"), 4);
    EXPECT_EQ(engine::Prefs::GetInt("Sticker_Crown"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("NewItem_Crown"), 1);

    // A task unlock raises the same event with the chain level unchanged, hence 2 twice: once for
    // reaching level 2 and once for Crown.
    EXPECT_EQ(unlockLevels, (std::vector<int>{2, 2}));
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(Sent("UnlockSticker"),
              (std::vector<std::string>{"name=Flame,time=0,day=1", "name=Crown,time=0,day=1"}));
    EXPECT_EQ(tasks,
              (std::vector<std::pair<std::string, int>>{{"UnlockAllSticker", 1}, {"UnlockAllSticker", 1}}));

    // The handlers capture locals of this test and belong to the first control, so they are
    // dropped before the relaunch. After it only `again` is used.
    onUnlock.Disconnect();
    onRefresh.Disconnect();
    ASSERT_TRUE(engine::Prefs::Save());
    Relaunch(engine::Date{2026, 3, 15});

    game::StickerControl* again = MakeControl();
    EXPECT_EQ(again->GetUnlockedStickers(), (std::vector<std::string>{"Ice", "Flame", "Crown"}));
    EXPECT_EQ(again->GetNextStickerName(), "Bolt");
    EXPECT_EQ(again->GetCollectPiece(), 7);
    EXPECT_EQ(again->GetClassNo("Flame"), 2);
    EXPECT_EQ(again->GetClassNo("Crown"), 4);
}

// Bolt is third in the chain but is given at level 1. It is owned through its own key, so the
// level stays 1 and Flame is still next; the reward does not pull the chain forward.
TEST_F(StickerControlTest, TaskRewardOfAChainStickerOutlivesTheRun) {
    MakeControl()->UnlockTaskSticker("Bolt");
    Relaunch(engine::Date{2026, 3, 15});

    game::StickerControl* stickers = MakeControl();
    EXPECT_TRUE(stickers->IsStickerUnlocked("Bolt"));
    EXPECT_EQ(stickers->GetCurrentLevel(), 1);
    EXPECT_EQ(stickers->GetNextStickerName(), "Flame");
}

// A number followed by other text is rejected as a whole, so "3 stickers" loads as level 1 and not
// 3. The bad Crown value costs Crown alone: Gem and the 9 pieces, stored as text, still load.
TEST_F(StickerControlTest, CorruptStoredValuesLoadWhatParsesAndLoseNothingElse) {
    engine::Prefs::SetString("StickerUnlockedNo", "3 stickers");
    engine::Prefs::SetString("Sticker_Crown", "yes");
    engine::Prefs::SetInt("Sticker_Gem", 1);
    engine::Prefs::SetString("StickerCollectPiece", "9");

    game::StickerControl* stickers = MakeControl();
    EXPECT_EQ(stickers->GetUnlockedStickers(), (std::vector<std::string>{"Ice", "Gem"}));
    EXPECT_EQ(stickers->GetNextStickerName(), "Flame");
    EXPECT_EQ(stickers->GetCollectPiece(), 9);
    EXPECT_EQ(Warnings("StickerUnlockedNo"), 1u);
    EXPECT_EQ(Warnings("Sticker_Crown"), 1u);
    // Reading repairs nothing in the store: the values are there to be mended by hand.
    EXPECT_EQ(engine::Prefs::GetString("StickerUnlockedNo"), "3 stickers");
    EXPECT_EQ(engine::Prefs::GetString("Sticker_Crown"), "yes");
}

TEST_F(StickerControlTest, BrokenTablesAndCallsAreLoggedAndChangeNothing) {
    // The last sticker owned: nothing is left to unlock.
    engine::Prefs::SetInt("StickerUnlockedNo", 4);
    engine::Prefs::SetInt("StickerCollectPiece", 40);
    game::StickerControl* complete = MakeControl();
    // Neither call has anything to unlock, so the level, the 40 pieces and the keys must stay as
    // they were and no task may be counted.
    complete->UnlockNextSticker();
    complete->UnlockTaskSticker("NoSuchSticker");
    EXPECT_EQ(complete->GetCurrentLevel(), 4);
    EXPECT_EQ(engine::Prefs::GetInt("StickerUnlockedNo"), 4);
    EXPECT_EQ(engine::Prefs::GetInt("StickerCollectPiece"), 40);
    EXPECT_FALSE(engine::Prefs::HasKey("Sticker_NoSuchSticker"));
    EXPECT_FALSE(engine::Prefs::HasKey("GarageNew"));
    EXPECT_TRUE(tasks.empty());

    // A gap in the table ends the chain there; the stored level stays for a table that mends it.
    table =
        "1%^%Ice%^%0%^%1%^%0%^%0%^%0.8%^%False%^%0%-%"
        "3%^%Bolt%^%20%^%3%^%5%^%4%^%0.8%^%False%^%0%";
    game::ConfigManager::Reset();
    game::StickerControl* gapped = MakeControl();
    // Bolt has number 3, below the stored level 4, yet is not owned, because the chain stops at
    // the missing number 2.
    EXPECT_EQ(gapped->GetUnlockedStickers(), std::vector<std::string>{"Ice"});
    EXPECT_EQ(gapped->GetNextStickerName(), "");
    EXPECT_EQ(Warnings("past the sticker table"), 1u);

    // No sticker table at all: nothing owned, no crash, and a draw gives no name.
    table.clear();
    game::ConfigManager::Reset();
    game::StickerControl* empty = MakeControl();
    EXPECT_TRUE(empty->GetUnlockedStickers().empty());
    EXPECT_EQ(empty->GetRandomSticker(), "");
    EXPECT_EQ(empty->GetClassNo("Ice"), 1);
    // Three controls have loaded by now, two of them from tables too short for level 4, and the
    // stored level is still untouched.
    EXPECT_EQ(engine::Prefs::GetInt("StickerUnlockedNo"), 4);
}

}  // namespace
