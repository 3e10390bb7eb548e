/*
 * Feeds small table texts to the row templates and checks what their lookups hand out and what is
 * logged. In a text, %-% parts rows and %^% parts fields, the first field being the key.
 * ConfigManager hands the texts to the tables, and a table parses its own text only at the first
 * lookup, so warnings appear after a lookup and not when a text is set. Parsed rows are shared
 * static state, which a new text or a Reset discards. The later tests cover sources and languages,
 * then run one check over each table type and random texts over the whole registry.
 */
#include "game/config/ConfigTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/config/AIRacingTemplateB.h"
#include "game/config/AIRacingTemplateC.h"
#include "game/config/BuildLevelDataTemplateB.h"
#include "game/config/BuildLevelDataTemplateC.h"
#include "game/config/BuildUpgradeTemplateB.h"
#include "game/config/BuildUpgradeTemplateC.h"
#include "game/config/CarTemplateB.h"
#include "game/config/CarTemplateC.h"
#include "game/config/ConfigTableInfo.h"
#include "game/config/JunkYardTemplateB.h"
#include "game/config/JunkYardTemplateC.h"
#include "game/config/PaintBuildingTemplate.h"
#include "game/config/PlayerRacingTemplateB.h"
#include "game/config/PlayerRacingTemplateC.h"
#include "game/config/ShopTemplate.h"
#include "game/config/SoundTemplate.h"
#include "game/config/StickerBuildingTemplate.h"
#include "game/config/StickerTemplateB.h"
#include "game/config/StickerTemplateC.h"
#include "game/config/StringTemplate.h"
#include "game/config/TaskTemplateC.h"
#include "game/config/TruckLevelDataTemplate.h"
#include "game/config/WashBuildingTemplate.h"
#include "tests/game/config/ConfigTestFixture.h"

namespace game {
namespace {

using ConfigTableTest = ConfigTestFixture;

// Returns the keys in the order of the rows, so comparing them checks both which rows were found
// and their order.
std::vector<std::string> Keys(const auto& rows) {
    std::vector<std::string> keys;
    for (const auto& row : rows)
        keys.push_back(row->key);
    return keys;
}

TEST_F(ConfigTableTest, RowsReadInOrderWithoutATrailingSeparator) {
    // The last field ends at the end of the text, with no separator after it, and must still be
    // read as 3.
    SetText("PaintBuildingTemplate", "1%^%2.5%-%2%^%3");
    const auto rows = PaintBuildingTemplate::Lis();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->key, "1");
    EXPECT_EQ(rows[0]->speedRatio, 2.5f);
    EXPECT_EQ(rows[1]->key, "2");
    EXPECT_EQ(rows[1]->speedRatio, 3.0f);
    EXPECT_EQ(Lines(engine::LogLevel::Warning), 0u);
}

TEST_F(ConfigTableTest, TemJoinsItsKeysWithColons) {
    // Prices differ per row, so each lookup below shows which row it hit. The trailing %^% adds an
    // empty last field, which keeps the rows at full length.
    SetText("BuildUpgradeTemplate",
            "JunkYard1:3%^%500%^%0%^%%-%7%^%70%^%0%^%%-%JunkYard1%^%1%^%0%^%%-%A:B:12%^%12%^%0%^%");
    ASSERT_NE(BuildUpgradeTemplate::Tem("JunkYard1", 3), nullptr);
    EXPECT_EQ(BuildUpgradeTemplate::Tem("JunkYard1", 3)->price, 500);
    EXPECT_EQ(BuildUpgradeTemplate::Tem(std::string("JunkYard1:3"))->price, 500);
    EXPECT_EQ(BuildUpgradeTemplate::Tem(7)->price, 70);
    EXPECT_EQ(BuildUpgradeTemplate::Tem(7u)->price, 70);
    EXPECT_EQ(BuildUpgradeTemplate::Tem("JunkYard1")->price, 1);
    EXPECT_EQ(BuildUpgradeTemplate::Tem("A", "B", 12)->price, 12);
    // A missing joined key does not fall back to a shorter one: JunkYard1:4 finds nothing although
    // JunkYard1 exists. The colon also counts, so JunkYard with 1 looks for JunkYard:1 and not
    // JunkYard1.
    EXPECT_EQ(BuildUpgradeTemplate::Tem("JunkYard1", 4), nullptr);
    EXPECT_EQ(BuildUpgradeTemplate::Tem("JunkYard", 1), nullptr);
    EXPECT_EQ(BuildUpgradeTemplate::Tem(-7), nullptr);
}

TEST_F(ConfigTableTest, LisMatchesWholeKeyParts) {
    SetText("StringTemplate", "A%^%a%-%A:1%^%a1%-%AB%^%ab%-%B:A%^%ba%-%A:1:2%^%a12%-%A:12%^%a12");
    struct Case {
        std::vector<std::string> found;
        std::vector<std::string> expected;
    };
    // Lis takes a row whose key equals the joined arguments or continues them with a colon. For A
    // and 1 that is A:1 and A:1:2, but not A:12; for A alone, AB stays out, and B:A too because
    // the match starts at the front. Rows keep the order of the text.
    const Case cases[] = {
        {Keys(StringTemplate::Lis()), {"A", "A:1", "AB", "B:A", "A:1:2", "A:12"}},
        {Keys(StringTemplate::Lis("A")), {"A", "A:1", "A:1:2", "A:12"}},
        {Keys(StringTemplate::Lis("A", 1)), {"A:1", "A:1:2"}},
        {Keys(StringTemplate::Lis("A", 1, 2)), {"A:1:2"}},
        {Keys(StringTemplate::Lis("B")), {"B:A"}},
        {Keys(StringTemplate::Lis("AB")), {"AB"}},
        {Keys(StringTemplate::Lis("C")), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found, c.expected);
}

TEST_F(ConfigTableTest, KeysAndStringsKeepTheirWhiteSpace) {
    // Unlike number fields, keys and strings are not trimmed. The newline at the end of the text
    // belongs to the last field, and a key with a leading space is found only with that space.
    SetText("StringTemplate", " Ice%^%cold%-%Music_On%^% Music: On\n");
    EXPECT_EQ(StringTemplate::Tem("Ice"), nullptr);
    ASSERT_NE(StringTemplate::Tem(" Ice"), nullptr);
    EXPECT_EQ(StringTemplate::Tem(" Ice")->text, "cold");
    EXPECT_EQ(StringTemplate::Tem("Music_On")->text, " Music: On\n");
}

// Each bad field reads as the format's default and is named in a warning of its own; the rest of its row and
// the rows after it read as written.
TEST_F(ConfigTableTest, AFieldThatDoesNotParseReadsAsZeroWithAWarningNamingTableRowAndColumn) {
    // Begins with the row separator so that it can be appended straight to a bad first row. Its
    // values differ from those of row a, so a shift of fields between the rows would show.
    const std::string goodCar = "%-%b%^%7%^%700%^%True%^%70";
    // The lookup is stored as a function because it may run only after the loop has set this
    // case's text. The warning may be just the start of the logged line.
    struct Case {
        const char* name;
        const char* table;
        std::string text;
        std::function<void()> check;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"int of letters", "CarTemplate", "a%^%x%^%1,5%^%False%^%4" + goodCar,
         [] { EXPECT_EQ(CarTemplate::Tem("a")->classno, 0); },
         "Table CarTemplate row 1 (key 'a') column classno: 'x' is not a whole number that fits an int; it "
         "reads "
         "as 0"},
        {"int with a fraction", "CarTemplate", "a%^%1%^%2.5%^%False%^%4" + goodCar,
         [] { EXPECT_EQ(CarTemplate::Tem("a")->price, 0); },
         "Table CarTemplate row 1 (key 'a') column price: '2.5' is not a whole number"},
        {"int beyond 32 bits", "CarTemplate", "a%^%1%^%2%^%False%^%4,294,967,296" + goodCar,
         [] { EXPECT_EQ(CarTemplate::Tem("a")->taskNo, 0); },
         "Table CarTemplate row 1 (key 'a') column taskNo: '4,294,967,296' is not"},
        {"empty int", "CarTemplate", "a%^%%^%2%^%False%^%4" + goodCar,
         [] { EXPECT_EQ(CarTemplate::Tem("a")->classno, 0); },
         "Table CarTemplate row 1 (key 'a') column classno: '' is not"},
        {"float of letters", "JunkYardTemplate", "1%^%2%^%soon%^%3%^%4.5%^%6",
         [] { EXPECT_EQ(JunkYardTemplate::Tem(1)->createTime, 0.0f); },
         "Table JunkYardTemplate row 1 (key '1') column createTime: 'soon' is not a finite float; it reads "
         "as 0"},
        {"float too big", "PaintBuildingTemplate", "1%^%2%-%2%^%1e39",
         [] { EXPECT_EQ(PaintBuildingTemplate::Tem(2)->speedRatio, 0.0f); },
         "Table PaintBuildingTemplate row 2 (key '2') column speedRatio: '1e39' is not a finite float"},
        {"flag", "CarTemplate", "a%^%1%^%2%^%1%^%4" + goodCar,
         [] { EXPECT_FALSE(CarTemplate::Tem("a")->isTaskLock); },
         "Table CarTemplate row 1 (key 'a') column isTaskLock: '1' is neither True nor False; it reads as "
         "False"},
        {"description key without a string", "TaskTemplate",
         "1%^%Sell%^%0%^%3%^%100%^%%^%%^%0%^%Nope,Task_Sell,Gone%-%2%^%Sell%^%1%^%3%^%100%^%%^%%^%0%^%Task_"
         "Sell",
         [] {
             // An unknown key leaves a null entry in its place, so the positions still match the
             // written list. Both unknown keys are named in one warning, which keeps the count
             // below at one.
             const auto task = TaskTemplate::Tem(1);
             ASSERT_EQ(task->descList.size(), 3u);
             EXPECT_EQ(task->descList[0], nullptr);
             EXPECT_EQ(task->descList[1]->text, "Sell {0} cars");
             EXPECT_EQ(task->descList[2], nullptr);
             EXPECT_EQ(TaskTemplate::Tem(2)->desc->text, "Sell {0} cars");
         },
         "Table TaskTemplate row 1 (key '1') column desc: 'Nope', 'Gone' is no StringTemplate key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The string table is set for each case because task descriptions are looked up in it
        // while TaskTemplate is parsed.
        SetText("StringTemplate", "Task_Sell%^%Sell {0} cars");
        SetText(c.table, c.text);
        // Parsing waits for the lookup in check, so clearing the capture here drops earlier lines
        // but keeps the warnings of this case.
        engine::Log::ClearCapture();
        c.check();
        // The name is a plain char pointer; wrapping it in a string_view compares the characters
        // and not the addresses.
        if (std::string_view(c.table) == "CarTemplate") {
            const auto a = CarTemplate::Tem("a");
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->key, "a");
            const auto b = CarTemplate::Tem("b");
            ASSERT_NE(b, nullptr) << "the next row reads as written";
            EXPECT_EQ(std::tie(b->classno, b->price, b->isTaskLock, b->taskNo),
                      std::make_tuple(7, 700, true, 70));
        }
        if (std::string_view(c.table) == "JunkYardTemplate") {
            // Only createTime is bad in this row. The fields before and after it must keep their
            // own columns.
            const auto row = JunkYardTemplate::Tem(1);
            EXPECT_EQ(std::tie(row->slot, row->price, row->createRewardTime, row->rewardDuration),
                      std::make_tuple(2, 3, 4.5f, 6));
        }
        // One bad field gives exactly one warning, so the good fields and the string table must
        // have raised none.
        EXPECT_EQ(Lines(engine::LogLevel::Warning), 1u);
        EXPECT_TRUE(engine::Log::Contains(c.warning));
    }
}

TEST_F(ConfigTableTest, ATableBadThroughoutWarnsAboutItsFirstFieldsAndCountsTheRest) {
    std::string text;
    // Keys start at 0 while the report counts rows from 1, so row 10 has the key 9.
    for (int row = 0; row < 15; ++row)
        text += (row ? "%-%" : "") + std::to_string(row) + "%^%fast";
    SetText("WashBuildingTemplate", text);
    // Asking for the count triggers the parse. Rows with a bad field still count, as only the
    // field falls back to 0.
    EXPECT_EQ(WashBuildingTemplate::RowCount(), 15u);
    // Fifteen fields are bad: the first ten get a line each and one closing line counts the other
    // five, which makes eleven warnings.
    EXPECT_EQ(Lines(engine::LogLevel::Warning), ConfigRowReport::BadValueLines + 1);
    EXPECT_TRUE(
        engine::Log::Contains("Table WashBuildingTemplate row 10 (key '9') column speedRatio: 'fast'"));
    EXPECT_FALSE(engine::Log::Contains("row 11 (key '10')"));
    EXPECT_TRUE(engine::Log::Contains("Table WashBuildingTemplate: 5 more fields do not parse"));
}

TEST_F(ConfigTableTest, ShortRowsReadTheirMissingFieldsAsEmptyAndWarnOncePerTable) {
    // Row a has two of the five fields, row b only its key, and row c is complete, so two rows are
    // malformed.
    SetText("CarTemplate", "a%^%1%-%b%-%c%^%2%^%300%^%True%^%4");
    ASSERT_EQ(CarTemplate::RowCount(), 3u);
    EXPECT_EQ(CarTemplate::Tem("a")->classno, 1);
    EXPECT_EQ(CarTemplate::Tem("a")->price, 0);
    EXPECT_EQ(CarTemplate::Tem("b")->classno, 0);
    EXPECT_EQ(CarTemplate::Tem("c")->taskNo, 4);
    // A field that is absent gives no warning of its own, unlike an empty one that is written out
    // in a complete row; the short rows share this single line.
    EXPECT_EQ(Lines(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(engine::Log::Contains("Table CarTemplate: 2 malformed rows; first: row 1 has 2 of 5 fields"));
    // Looking again does not parse or warn again.
    CarTemplate::Lis();
    EXPECT_EQ(Lines(engine::LogLevel::Warning), 1u);
}

TEST_F(ConfigTableTest, EmptyRowsAreSkipped) {
    // Cutting this text at %-% gives five pieces: empty, a, empty, b, empty. The leading, doubled
    // and trailing separators are the three malformed rows.
    SetText("CarTemplate", "%-%a%^%1%^%2%^%False%^%0%-%%-%b%^%1%^%2%^%False%^%0%-%");
    EXPECT_EQ(Keys(CarTemplate::Lis()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(CarTemplate::Tem(""), nullptr);
    EXPECT_TRUE(engine::Log::Contains("Table CarTemplate: 3 malformed rows; first: row 1 is empty"));
}

TEST_F(ConfigTableTest, TheFirstRowWithAKeyWins) {
    SetText("CarTemplate", "a%^%1%^%10%^%False%^%0%-%b%^%2%^%20%^%False%^%0%-%a%^%3%^%30%^%False%^%0");
    // The repeated row is dropped from the list as well as from the dictionary, so both hold two
    // entries and a keeps its first classno of 1.
    EXPECT_EQ(CarTemplate::Tem("a")->classno, 1);
    EXPECT_EQ(Keys(CarTemplate::Lis()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(CarTemplate::Dic().Size(), 2u);
    EXPECT_TRUE(engine::Log::Contains("row 3 repeats the key 'a' (ignored)"));
}

TEST_F(ConfigTableTest, MissingOrEmptyTextsHaveNoRows) {
    missing_["ShopTemplate"] = 1;
    // Texts are fetched by Reset, so the table marked as missing only takes effect once it runs.
    ConfigManager::Reset();
    EXPECT_TRUE(engine::Log::Contains("Table text missing: Tables/ShopTemplate"));
    EXPECT_TRUE(ShopTemplate::Lis().empty());
    EXPECT_TRUE(SoundTemplate::Lis().empty());
    // The missing text is logged, but not as a warning.
    EXPECT_EQ(Lines(engine::LogLevel::Warning), 0u);
}

TEST_F(ConfigTableTest, TablesParseOnFirstUseAndTextsAreFetchedOnce) {
    SetText("CarTemplate", "a%^%1%^%10%^%False%^%0");
    SetText("StickerTemplate", "1%^%Ice%^%0%^%1%^%0%^%0%^%0.5%^%False%^%0");
    // Forgets the fetches made while setting up, so that the last check sees only what the lookups
    // cause.
    fetches_.clear();
    EXPECT_TRUE(ConfigManager::IsInitialized());
    EXPECT_FALSE(CarTemplate::IsSerialized());
    EXPECT_FALSE(StickerTemplate::IsSerialized());

    EXPECT_NE(CarTemplate::Tem("a"), nullptr);
    EXPECT_TRUE(CarTemplate::IsSerialized());
    EXPECT_FALSE(StickerTemplate::IsSerialized());
    // CarTemplateB keeps its own parsed state; using CarTemplate does not parse it.
    EXPECT_FALSE(CarTemplateB::IsSerialized());
    EXPECT_EQ(StickerTemplate::Tem(1)->name, "Ice");
    EXPECT_TRUE(fetches_.empty()) << "texts are fetched by Reset or the first lookup only";
}

TEST_F(ConfigTableTest, ResetReadsEveryTextAgainAndHandedOutRowsStayValid) {
    SetText("CarTemplate", "a%^%1%^%10%^%False%^%0");
    const auto before = CarTemplate::Tem("a");
    // Changes only what the source will answer next time. The table keeps its old text until Reset
    // fetches again.
    texts_["CarTemplate"] = "a%^%2%^%20%^%False%^%0";
    fetches_.clear();
    ConfigManager::Reset();
    // The map has one entry per table name asked for, so equal sizes mean that Reset asked for
    // each registered table, not just the changed one.
    EXPECT_EQ(fetches_.size(), ConfigManager::Tables().size());
    EXPECT_EQ(fetches_["CarTemplate"], 1);
    EXPECT_FALSE(CarTemplate::IsSerialized());
    EXPECT_EQ(CarTemplate::Tem("a")->price, 20);
    // The row taken before the Reset is a separate object from the new one: it still reads 10
    // while a fresh lookup reads 20.
    EXPECT_EQ(before->price, 10);
}

TEST_F(ConfigTableTest, SettingATextParsesThatTableAgainOnly) {
    SetText("CarTemplate", "a%^%1%^%10%^%False%^%0");
    SetText("ShopTemplate", "p%^%id%^%1.99%^%");
    EXPECT_EQ(ShopTemplate::RowCount(), 1u);
    // Gives the table its text directly, without a Reset, which would have discarded the parsed
    // ShopTemplate too.
    CarTemplate::SetSerializeCsv("b%^%1%^%10%^%False%^%0");
    EXPECT_TRUE(ShopTemplate::IsSerialized());
    EXPECT_EQ(Keys(CarTemplate::Lis()), std::vector<std::string>{"b"});
}

TEST_F(ConfigTableTest, TheLanguageHookHearsTheLanguageEachTimeTextsAreHandedOut) {
    std::vector<std::string> heard;
    ConfigManager::onLanguageConvert = [&heard](const std::string& language) {
        heard.push_back(language);
        return language;
    };
    ConfigManager::Reset();
    ConfigManager::SetLanguageSource([] { return std::string("de"); });
    ConfigManager::Reset();
    // Setting the language source does not call the hook by itself. It hears one language per
    // Reset: the default first, then the one from the new source.
    EXPECT_EQ(heard, (std::vector<std::string>{"en", "de"}));
}

TEST_F(ConfigTableTest, SourcesSetInARunEndWithIt) {
    std::vector<std::string> heard;
    ConfigManager::onLanguageConvert = [&heard](const std::string& language) {
        heard.push_back(language);
        return language;
    };
    SetText("PaintBuildingTemplate", "outside%^%1");
    {
        // The run's lifetime is this block. The text and language sources set inside it are
        // dropped when it is destroyed at the closing brace.
        engine::Runtime run;
        ConfigManager::SetTextSource([](const std::string& name) -> std::optional<std::string> {
            return name == "PaintBuildingTemplate" ? "in-the-run%^%2" : "";
        });
        ConfigManager::SetLanguageSource([] { return std::string("de"); });
        EXPECT_EQ(Keys(PaintBuildingTemplate::Lis()), std::vector<std::string>{"in-the-run"});
    }
    // Back outside any run, the texts are handed out again from the sources set there.
    EXPECT_EQ(Keys(PaintBuildingTemplate::Lis()), std::vector<std::string>{"outside"});
    {
        // A new run starts from the content tables and the default language.
        engine::Runtime next;
        EXPECT_EQ(PaintBuildingTemplate::Tem("in-the-run"), nullptr);
        EXPECT_EQ(PaintBuildingTemplate::Tem("outside"), nullptr);
    }
    // Only the first run's lookup hears de. Going back outside and starting the next run each hand
    // out the texts once more with en, and the two lookups in the next run share one hand-out. The
    // hook itself, set outside, is still heard inside the runs.
    EXPECT_EQ(heard, (std::vector<std::string>{"en", "de", "en", "en"}));
}

TEST_F(ConfigTableTest, TaskDescriptionsResolveThroughTheStringTable) {
    SetText("StringTemplate", "Task_Wash%^%Wash {0} cars%-%Task_Sell%^%Sell {0} cars");
    // The last field is the list of string keys. Row 1 leaves it empty, row 2 has a gap between
    // two commas, row 3 starts with an unknown key, row 4 holds only a comma, and row 5 ends
    // before the field.
    SetText("TaskTemplate",
            "1%^%WashCar%^%0%^%3%^%100%^%%^%%^%0%^%"
            "%-%2%^%Sell%^%1%^%3%^%100%^%%^%%^%0%^%Task_Wash,,Task_Sell"
            "%-%3%^%Sell%^%2%^%3%^%100%^%%^%%^%0%^%Nope,Task_Sell"
            "%-%4%^%Sell%^%3%^%3%^%100%^%%^%%^%0%^%,"
            "%-%5%^%Sell%^%4%^%3%^%100%^%%^%%^%0");
    SetText("TaskTemplateC", "1%^%WashCar%^%0%^%3%^%100%^%%^%%^%0%^%Task_Sell");

    const auto none = TaskTemplate::Tem(1);
    EXPECT_EQ(none->desc, nullptr);
    EXPECT_TRUE(none->descList.empty());

    const auto two = TaskTemplate::Tem(2);
    // The gap between the commas is skipped, which leaves two entries and not three; desc is the
    // same row as the first entry.
    ASSERT_EQ(two->descList.size(), 2u);
    EXPECT_EQ(two->desc, two->descList[0]);
    EXPECT_EQ(two->desc->text, "Wash {0} cars");
    EXPECT_EQ(two->descList[1]->text, "Sell {0} cars");

    const auto unknownFirst = TaskTemplate::Tem(3);
    ASSERT_EQ(unknownFirst->descList.size(), 2u);
    EXPECT_EQ(unknownFirst->descList[0], nullptr);
    // The unknown key keeps its null place at the front, and desc follows the first entry rather
    // than the first one that resolves.
    EXPECT_EQ(unknownFirst->desc, nullptr);
    EXPECT_EQ(unknownFirst->descList[1]->text, "Sell {0} cars");

    EXPECT_TRUE(TaskTemplate::Tem(4)->descList.empty());
    EXPECT_TRUE(TaskTemplate::Tem(5)->descList.empty());
    // TaskTemplateC finds its descriptions in the same StringTemplate.
    EXPECT_EQ(TaskTemplateC::Tem(1)->desc->text, "Sell {0} cars");
}

// A value per column type, and the text it writes back as.
std::string SampleField(ConfigColumnType type) {
    // The number and flag samples are written differently from how they are written back, so a
    // match proves that the field was parsed and not just copied. A custom column gets an empty
    // text, which suits a list of keys.
    switch (type) {
        case ConfigColumnType::Int:
            return "1,200";
        case ConfigColumnType::Float:
            return " 2.5";
        case ConfigColumnType::Bool:
            return "true";
        case ConfigColumnType::String:
            return " text ";
        case ConfigColumnType::Custom:
            return "";
    }
    return "";
}

std::string WrittenSample(ConfigColumnType type) {
    // Has to stay in step with SampleField: 1,200 loses its comma, the space before 2.5 goes, true
    // gains its capital, and the string keeps its spaces.
    switch (type) {
        case ConfigColumnType::Int:
            return "1200";
        case ConfigColumnType::Float:
            return "2.5";
        case ConfigColumnType::Bool:
            return "True";
        case ConfigColumnType::String:
            return " text ";
        case ConfigColumnType::Custom:
            return "";
    }
    return "";
}

// Adds nothing to the fixture; it exists because a typed suite needs a class template to
// instantiate per table type.
template <class T>
class EveryTableTest : public ConfigTestFixture {};

using AllTables = ::testing::Types<
    AIRacingTemplate, AIRacingTemplateB, AIRacingTemplateC, BuildLevelDataTemplate, BuildLevelDataTemplateB,
    BuildLevelDataTemplateC, BuildUpgradeTemplate, BuildUpgradeTemplateB, BuildUpgradeTemplateC, CarTemplate,
    CarTemplateB, CarTemplateC, JunkYardTemplate, JunkYardTemplateB, JunkYardTemplateC, PaintBuildingTemplate,
    PlayerRacingTemplate, PlayerRacingTemplateB, PlayerRacingTemplateC, ShopTemplate, SoundTemplate,
    StickerBuildingTemplate, StickerTemplate, StickerTemplateB, StickerTemplateC, StringTemplate,
    TaskTemplate, TaskTemplateC, TruckLevelDataTemplate, WashBuildingTemplate>;
// Has to come before the typed tests, which are then built once for each type in the list. A new
// table is covered only when it is added there.
TYPED_TEST_SUITE(EveryTableTest, AllTables);

TYPED_TEST(EveryTableTest, ReadsExactlyItsColumnsAndIgnoresFurtherFields) {
    using T = TypeParam;
    // The columns do not include the key, which is why the row text starts with a key of its own.
    const auto columns = T::Columns();
    std::string exact = "k";
    for (const auto& column : columns)
        exact += "%^%" + SampleField(column.Info().type);
    // The second row reuses the first one's fields: substr(1) cuts off the key k and extra takes
    // its place. Three more fields follow, the last one empty. The this-> is needed because the
    // base class depends on the type parameter.
    this->SetText(T::TableName, exact + "%-%extra" + exact.substr(1) + "%^%9%^%more%^%");

    ASSERT_EQ(T::RowCount(), 2u);
    for (const char* key : {"k", "extra"}) {
        const auto row = T::Tem(key);
        ASSERT_NE(row, nullptr) << key;
        for (const auto& column : columns) {
            EXPECT_EQ(column.Write(*row), WrittenSample(column.Info().type))
                << key << "." << column.Info().name;
        }
    }
    // Surplus fields are ignored silently, while missing ones count as malformed.
    EXPECT_EQ(ConfigTestFixture::Lines(engine::LogLevel::Warning), 0u);
    // The table must also be registered under its own name, with the same number of columns.
    ASSERT_NE(ConfigManager::FindTable(T::TableName), nullptr);
    EXPECT_EQ(ConfigManager::FindTable(T::TableName)->columns().size(), columns.size());
}

// Texts built from separator fragments, digits, signs and white space: every table must take them without
// reading outside the text (the sanitizers watch this) and hand out consistent rows.
TEST_F(ConfigTableTest, ArbitraryTextsNeverReadOutOfBounds) {
    // Includes halves of separators, so whole ones also arise where fragments meet: %- followed by
    // % makes a row break.
    const char* fragments[] = {"%-%", "%^%", "%", "-", "^", "%-", "^%", "1",    "2.5", "a",
                               " ",   "\n",  ",", "(", ")", "e",  ".",  "True", ":",   "Task_Wash"};
    // The fixed seed gives the same texts in each run, so a failing round can be repeated.
    std::mt19937 random(20240611);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i)
            text += fragments[random() % std::size(fragments)];
        // The texts are set in one pass and parsed in a second, because parsing a task looks into
        // the string table, which must already hold this round's text.
        for (const ConfigTableInfo& table : ConfigManager::Tables())
            table.setSerializeCsv(text);
        for (const ConfigTableInfo& table : ConfigManager::Tables())
            table.serialize();
        // Empty rows and repeated keys have to be left out of the list and the dictionary alike,
        // or the sizes would differ.
        EXPECT_EQ(TaskTemplate::Lis().size(), TaskTemplate::Dic().Size());
        // A repeated key must lead back to the very row in the list, as the pointers are compared.
        for (const auto& row : CarTemplate::Lis())
            EXPECT_EQ(CarTemplate::Tem(row->key), row);
        // The results of these two lookups do not matter; they only send random keys through the
        // prefix match and the joined key.
        StickerTemplate::Lis("1");
        BuildUpgradeTemplate::Tem("a", 1);
    }
}

}  // namespace
}  // namespace game
