/*
 * Checks the content tables in two stages: CheckSources compares the shipped texts with the texts
 * generated from the TSV sources, or rewrites them, and CheckTables then loads the tables and
 * checks their rows. With writing on, that order matters, because the second stage should see the
 * texts the first has just written. CheckFamilies runs the same rules for each set of variant
 * tables, and the first run leaves its top levels and truck prices in a Facts object that
 * CheckSharedTables reads. Problems go to the shared report and the checks carry on, so one run
 * can show many of them.
 */
#include "tools/checktables/TableChecks.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/config/AIRacingTemplateB.h"
#include "game/config/AIRacingTemplateC.h"
#include "game/config/BuildLevelDataTemplateB.h"
#include "game/config/BuildLevelDataTemplateC.h"
#include "game/config/BuildUpgradeTemplateB.h"
#include "game/config/BuildUpgradeTemplateC.h"
#include "game/config/CarTemplateB.h"
#include "game/config/CarTemplateC.h"
#include "game/config/ConfigManager.h"
#include "game/config/ConfigParse.h"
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
#include "tools/checktables/TsvTable.h"

namespace tables {
namespace {

namespace fs = std::filesystem;
using game::ConfigColumnType;
using game::ConfigParse;

// The task event kinds a task may count (the names of the game's task events, None excluded).
const char* const TaskEvents[] = {
    "FinishLearning",
    "CostMoney",
    "WashCar",
    "PaintCar",
    "Sticker",
    "Destroy",
    "Sell",
    "UnlockCar",
    "UnlockAllCar",
    "UnlockAllSticker",
    "UnlockAllParking",
    "WatchAd",
    "RacingCrash",
    "RacingCost",
    "RunCrash",
    "RunGetCar",
    "RunFinish",
    "BuildAllWashStation",
    "BuildAllPaintStation",
    "BuildAllStickerStation",
    "UpdateAllWashStationToTop",
    "UpdateAllPaintStationToTop",
    "UpdateAllStickerStationToTop",
    "UpdateJunkYardToTop",
    "DestoryCrashCar",
    "CreateCar",
};

// Building names: a site building is one of these followed by its number; a lot space or a work station adds
// "." and one of the part kinds with its number.
const char* const BuildingKinds[] = {"JunkYard",  "WashFactory",      "PaintedFactory", "Sold",
                                     "TruckShop", "DestroyerFactory", "NewCarParking",  "StickerFactory",
                                     "Racing",    "CrashFactory"};
const char* const BuildingParts[] = {"ParkingIn", "WorkStation", "ParkingOut"};

// Names the game's code uses.
const char* const RequiredBuildings[] = {"JunkYard1",
                                         "TruckShop1",
                                         "WashFactory1",
                                         "WashFactory1.WorkStation1",
                                         "PaintedFactory1.WorkStation1",
                                         "StickerFactory1.WorkStation1"};
const char* const RequiredProducts[] = {
    "com.kavro.gearhollow.noads", "com.kavro.gearhollow.simple.truck", "com.kavro.gearhollow.simple.parking",
    "com.kavro.gearhollow.simple.damagecar", "com.kavro.gearhollow.simple.forklift"};
// Each word has to occur somewhere in the key of at least one shop row; CheckSharedTables looks
// for it as a substring.
const char* const EntitlementWords[] = {"noads",    "truck", "parking",     "damagecar",
                                        "forklift", "money", "goodpackage", "superpackage"};
constexpr std::string_view ProductPrefix = "com.kavro.gearhollow.";
const char* const RequiredStrings[] = {"Music_On", "Music_Off"};
const char* const RequiredSounds[] = {"Button1"};
const char* const AudioExtensions[] = {".wav", ".ogg", ".mp3"};
// The messages in CheckFamilies spell out "1 to 80" and "0 to 5", so they have to change together
// with these two constants.
constexpr int RaceLevels = 80;
constexpr int CarClasses = 6;
// The truck pack raises the truck shop to this level.
constexpr int TruckPackLevel = 9;

// Binary mode keeps line ends as they are on every platform, which the exact comparison in
// CheckSources needs. An empty file gives an empty string, while one that cannot be opened gives
// nullopt, so callers can tell the two apart.
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A key that is a plain positive decimal number.
std::optional<int> PositiveNumber(std::string_view key) {
    // Nine digits at most keep the value within a 32-bit int, as 999999999 still fits. Refusing a
    // leading zero rules out 0 itself and gives each number a single spelling: "7" passes, "07"
    // does not.
    if (key.empty() || key.size() > 9 || key.front() == '0') return std::nullopt;
    for (char c : key) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    return ConfigParse::TryParseInt(key);
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    // substr cuts the count down to what is there, so a string shorter than the prefix compares
    // unequal instead of throwing.
    return s.substr(0, prefix.size()) == prefix;
}

// "Name7" -> true when Name is one of `kinds` and 7 a positive number.
bool IsNumberedName(std::string_view name, const auto& kinds) {
    for (std::string_view kind : kinds) {
        // What follows the kind must be a number to its very end: "WashFactory12" leaves "12" and
        // passes, while "WashFactory" leaves nothing and "WashFactory1x" leaves "1x", and both
        // fail.
        if (StartsWith(name, kind) && PositiveNumber(name.substr(kind.size()))) return true;
    }
    return false;
}

// Copies the pieces into strings, so the result stays valid after the text behind the views has
// gone.
std::vector<std::string> SplitText(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> views;
    ConfigParse::Split(text, separator, views);
    return {views.begin(), views.end()};
}

bool IsWhite(char c) {
    // The range runs over character codes 9 to 13: tab, line feed, vertical tab, form feed and
    // carriage return. Unlike isspace, it does not depend on the locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

TableChecks::TableChecks(CheckReport& report, std::filesystem::path content)
    : report_(report), content_(std::move(content)) {}

// ---------------------------------------------------------------------------------------------------------
// [SECTION] Sources and shipped texts

std::string TableChecks::GeneratedText(const std::string& table, int depth) {
    // Each table is generated once. A table that serves as the base of others would otherwise be
    // parsed again for each of them, and its problems reported again.
    if (const auto it = generated_.find(table); it != generated_.end()) return it->second;
    const fs::path source = content_ / "Tables" / "src" / (table + ".tsv");
    std::string text;
    const std::optional<std::string> file = ReadFile(source);
    const game::ConfigTableInfo* info = game::ConfigManager::FindTable(table);
    if (!file) {
        report_.Error(table, "", "no source Tables/src/" + table + ".tsv");
    } else if (info == nullptr) {
        report_.Error(table, "", "not a table the game loads");
    } else {
        std::vector<std::string> errors;
        const TsvTable tsv = TsvTable::Parse(*file, errors);
        for (const std::string& e : errors)
            report_.Error(table, "", "src/" + table + ".tsv " + e);
        // A source with #same-as has no rows of its own to check: its text is the generated text
        // of the table it names, found by recursion.
        if (tsv.SameAs()) {
            const std::string& base = *tsv.SameAs();
            const game::ConfigTableInfo* baseInfo = game::ConfigManager::FindTable(base);
            // The depth limit ends circles that the cache cannot catch, since generated_ is filled
            // only when a call finishes. If A names B and B names A, the calls alternate from
            // depth 0 until B at depth 5 is refused. A table naming itself is caught at once.
            if (baseInfo == nullptr || base == table || depth > 4) {
                // `text` stays empty on this path, and that empty text is what gets cached and
                // returned.
                report_.Error(table, "", "#same-as names no other table: '" + base + "'");
            } else if (baseInfo->columns().size() != info->columns().size()) {
                // Only the number of columns is compared here, not their names or types.
                report_.Error(table, "", "#same-as " + base + ", which has other columns");
            } else {
                text = GeneratedText(base, depth + 1);
            }
        } else {
            // The first column of a source is the row key, which columns() does not include, so
            // the expected header is one longer than the column list.
            std::vector<std::string> header{"key"};
            for (const game::ConfigColumnInfo& column : info->columns())
                header.push_back(column.name);
            // A wrong header does not end the check. The rows below are still measured against the
            // expected header, not against the one in the file.
            if (tsv.Header() != header) {
                std::string expected;
                for (const std::string& h : header)
                    expected += (expected.empty() ? "" : " ") + h;
                report_.Error(table, "", "src/" + table + ".tsv header must be: " + expected);
            }
            for (size_t r = 0; r < tsv.Rows().size(); ++r) {
                const auto& fields = tsv.Rows()[r];
                // Lines() runs parallel to Rows() and gives the place in the source file, so a
                // message can point at the line to edit.
                const std::string where =
                    "src/" + table + ".tsv line " + std::to_string(tsv.Lines()[r]) + ": ";
                if (fields.size() != header.size()) {
                    report_.Error(table, fields[0],
                                  where + std::to_string(fields.size()) + " fields, expected " +
                                      std::to_string(header.size()));
                }
                for (const std::string& field : fields) {
                    // The shipped text marks its fields and rows with these sequences, so a field
                    // that contained one would come apart when the text is split again.
                    if (field.find("%-%") != std::string::npos || field.find("%^%") != std::string::npos) {
                        report_.Error(table, fields[0], where + "a field holds a separator");
                    }
                }
            }
            text = tsv.ToTableText();
        }
    }
    // Stored on every path, including the failed ones, so a table whose source is missing is
    // reported once even when other tables refer to it.
    generated_[table] = text;
    return text;
}

void TableChecks::CheckSources(bool write) {
    std::set<std::string> known;
    for (const game::ConfigTableInfo& table : game::ConfigManager::Tables()) {
        // The names gathered here are what the search for stray files below compares against, so
        // this loop has to finish first.
        known.insert(table.name);
        const std::string expected = GeneratedText(table.name, 0);
        const fs::path shipped = content_ / "Tables" / (std::string(table.name) + ".txt");
        const std::optional<std::string> current = ReadFile(shipped);
        // A text that already matches byte for byte is left alone, so writing touches only the
        // files that changed.
        if (current && *current == expected) continue;
        if (write) {
            std::ofstream out(shipped, std::ios::binary | std::ios::trunc);
            out << expected;
            // This also catches a file that could not be opened, because output to a failed stream
            // leaves it failed.
            if (!out) {
                report_.Error(table.name, "", "cannot write " + shipped.string());
            } else {
                std::fprintf(stderr, "check-tables: wrote Tables/%s.txt\n", table.name);
            }
        } else if (!current) {
            report_.Error(table.name, "",
                          "no Tables/" + std::string(table.name) + ".txt (run tools/check-tables --write)");
        } else {
            report_.Error(table.name, "",
                          "Tables/" + std::string(table.name) +
                              ".txt differs from its source (run tools/check-tables --write)");
        }
    }
    // A stray file is a table the game never loads: a misspelt name or a leftover.
    for (const auto& [dir, extension] :
         {std::pair{content_ / "Tables", ".txt"}, std::pair{content_ / "Tables" / "src", ".tsv"}}) {
        // With an error code, a directory that cannot be opened gives an empty loop instead of an
        // exception.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir, ec)) {
            if (!entry.is_regular_file() || entry.path().extension() != extension) continue;
            // The stem drops the extension, so "ShopTemplate.txt" and "ShopTemplate.tsv" are both
            // looked up as "ShopTemplate".
            const std::string stem = entry.path().stem().string();
            if (known.count(stem) == 0)
                report_.Error(stem, "", entry.path().string() + " is not a table the game loads");
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// [SECTION] Loading and rows

void TableChecks::CheckRawText(const game::ConfigTableInfo& table) {
    // Splits the table's text itself instead of going through the typed rows, so that field
    // counts, repeated keys and values that do not parse can be seen as they are written.
    const std::string& text = table.serializeCsv();
    if (text.empty()) {
        report_.Error(table.name, "", "has no rows");
        return;
    }
    const auto columns = table.columns();
    std::set<std::string> keys;
    const std::vector<std::string> rows = SplitText(text, ConfigParse::RowSeparator);
    for (size_t r = 0; r < rows.size(); ++r) {
        // Counted before any check, so the total that main prints includes empty and faulty rows.
        report_.Row();
        const std::string rowName = "row " + std::to_string(r + 1);
        if (rows[r].empty()) {
            report_.Error(table.name, "", rowName + " is empty");
            continue;
        }
        const std::vector<std::string> fields = SplitText(rows[r], ConfigParse::FieldSeparator);
        const std::string& key = fields[0];
        // One more than the columns, for the key. A wrong count is reported, but the fields that
        // are there are still checked one by one.
        if (fields.size() != columns.size() + 1) {
            report_.Error(table.name, key,
                          rowName + " has " + std::to_string(fields.size()) + " fields, expected " +
                              std::to_string(columns.size() + 1));
        }
        if (key.empty()) report_.Error(table.name, "", rowName + " has an empty key");
        if (!keys.insert(key).second) report_.Error(table.name, key, "the key is used twice");
        for (size_t f = 0; f < fields.size(); ++f) {
            const std::string& field = fields[f];
            // Field 0 is the key, so field f belongs to column f - 1: field 3 is described by
            // columns[2]. Fields past the last column have no name of their own.
            const std::string name = f == 0                ? "key"
                                     : f <= columns.size() ? columns[f - 1].name
                                                           : "extra field";
            // The empty test comes first because front() and back() must not be called on an empty
            // string.
            if (!field.empty() && (IsWhite(field.front()) || IsWhite(field.back()))) {
                report_.Error(table.name, key, name + " has white space at its ends");
            }
            if (field.find_first_of("\t\n\r") != std::string::npos) {
                report_.Error(table.name, key, name + " holds a tab or a line break");
            }
            // The key and extra fields have no column, so they get the white space checks above
            // but no type check. Without this test columns[f - 1] would be read out of range.
            if (f == 0 || f > columns.size()) continue;
            bool parses = true;
            switch (columns[f - 1].type) {
                case ConfigColumnType::Int:
                    parses = ConfigParse::TryParseInt(field).has_value();
                    break;
                case ConfigColumnType::Float:
                    parses = ConfigParse::TryParseFloat(field).has_value();
                    break;
                case ConfigColumnType::Bool:
                    parses = ConfigParse::TryParseBool(field).has_value();
                    break;
                // Any text is a valid String, and a Custom column is not parsed here, so both keep
                // `parses` true.
                case ConfigColumnType::String:
                case ConfigColumnType::Custom:
                    break;
            }
            if (!parses) report_.Error(table.name, key, name + " '" + field + "' does not parse");
        }
    }
}

void TableChecks::CheckTables() {
    // The order of these steps matters. The capture is emptied before loading so that it holds
    // only this load's messages, and the content root is set and the manager reset before the
    // first table is loaded.
    engine::Log::SetEcho(false);
    engine::Log::ClearCapture();
    engine::Resources::SetContentRoot(content_.string());
    game::ConfigManager::SetTextSource({});
    game::ConfigManager::Reset();
    for (const game::ConfigTableInfo& table : game::ConfigManager::Tables())
        table.serialize();
    // Whatever the loader logged above Info level becomes a problem here. Lines logged by the
    // checks further down come too late to be counted.
    for (const engine::LogLine& line : engine::Log::Captured()) {
        if (line.level != engine::LogLevel::Info) report_.Error("loader", "", line.text);
    }
    for (const game::ConfigTableInfo& table : game::ConfigManager::Tables())
        CheckRawText(table);

    using namespace game;
    // Only the first family fills the facts that are used later: the tables without variants are
    // compared with its levels and prices.
    Facts facts;
    CheckFamilies<CarTemplate, AIRacingTemplate, PlayerRacingTemplate, JunkYardTemplate,
                  BuildLevelDataTemplate, BuildUpgradeTemplate, StickerTemplate, TaskTemplate>(facts);
    // Serves both calls below. It gathers a mixture of two families' levels, which does no harm
    // because nothing reads it.
    Facts ignored;
    // This call passes the same TaskTemplate as the first, so its tasks are checked again, now
    // against this family's cars and stickers, and a fault in the task table itself shows up
    // twice.
    CheckFamilies<CarTemplateB, AIRacingTemplateB, PlayerRacingTemplateB, JunkYardTemplateB,
                  BuildLevelDataTemplateB, BuildUpgradeTemplateB, StickerTemplateB, TaskTemplate>(ignored);
    CheckFamilies<CarTemplateC, AIRacingTemplateC, PlayerRacingTemplateC, JunkYardTemplateC,
                  BuildLevelDataTemplateC, BuildUpgradeTemplateC, StickerTemplateC, TaskTemplateC>(ignored);
    CheckSharedTables(facts);
}

// ---------------------------------------------------------------------------------------------------------
// [SECTION] Families: the tables with variants, checked once per variant against the tables of that variant

template <class Car, class Ai, class Player, class Junk, class Level, class Upgrade, class Sticker,
          class Task>
void TableChecks::CheckFamilies(Facts& facts) {
    // Cars.
    std::map<std::string, std::shared_ptr<const Car>> cars;
    int perClass[CarClasses] = {};
    for (const auto& car : Car::Lis()) {
        // Later sections look cars up by key in this map: race rows through their name, tasks
        // through their carname.
        cars[car->key] = car;
        if (car->classno < 0 || car->classno >= CarClasses) {
            report_.Error(Car::TableName, car->key, "classno must be 0 to 5");
        } else {
            // Only reached for a class in range, since classno is used directly as an index into
            // perClass.
            ++perClass[car->classno];
        }
        if (car->price <= 0) report_.Error(Car::TableName, car->key, "price must be above 0");
        if (car->isTaskLock && car->classno == 0) {
            report_.Error(Car::TableName, car->key,
                          "class 0 is owned from the start; a task lock means nothing");
        }
        if (!car->isTaskLock && car->taskNo != 0)
            report_.Error(Car::TableName, car->key, "taskNo without isTaskLock");
    }
    for (int c = 0; c < CarClasses; ++c) {
        if (perClass[c] == 0) report_.Error(Car::TableName, "", "class " + std::to_string(c) + " has no car");
    }
    // The count test has to stay first: operator[] on a missing key would insert a null pointer,
    // which would then be dereferenced.
    if (!cars.count("Flora-8-blue") || cars["Flora-8-blue"]->classno != 0) {
        report_.Error(Car::TableName, "Flora-8-blue", "must be a class-0 car (the garage's default)");
    }
    if (!cars.count("Halley")) report_.Error(Car::TableName, "Halley", "missing (the factory line's car)");

    // Race cars.
    const auto checkRace = [&](const char* table, const auto& rows, auto find) {
        // The two loops together pin the keys to exactly 1 to 80: this one refuses keys outside
        // the range, the next finds levels without a row. The lookup comes in as `find` because it
        // is a static method of a different class for each table.
        for (const auto& row : rows) {
            const std::optional<int> level = PositiveNumber(row->key);
            if (!level || *level > RaceLevels)
                report_.Error(table, row->key, "the key must be a level 1 to 80");
            if (!cars.count(row->name)) report_.Error(table, row->key, "name '" + row->name + "' is no car");
            if (row->color < 1) report_.Error(table, row->key, "color must be 1 or more");
            if (row->speed <= 0.0f) report_.Error(table, row->key, "speed must be above 0");
        }
        for (int level = 1; level <= RaceLevels; ++level) {
            if (!find(level)) report_.Error(table, std::to_string(level), "level missing");
        }
    };
    checkRace(Ai::TableName, Ai::Lis(), [](int level) { return Ai::Tem(level) != nullptr; });
    checkRace(Player::TableName, Player::Lis(), [](int level) { return Player::Tem(level) != nullptr; });
    for (const auto& row : Ai::Lis()) {
        if (row->killReward <= 0) report_.Error(Ai::TableName, row->key, "killReward must be above 0");
    }
    for (const auto& row : Player::Lis()) {
        // Level 1 alone may have a price of 0.
        if (row->key != "1" && row->price <= 0)
            report_.Error(Player::TableName, row->key, "price must be above 0");
        if (row->runReward <= 0) report_.Error(Player::TableName, row->key, "runReward must be above 0");
    }

    // Buildings.
    std::map<std::string, std::shared_ptr<const Level>> buildings;
    // The map gives lookup by name for the limits and requirements below, and a fixed alphabetical
    // order for the reports.
    for (const auto& b : Level::Lis())
        buildings[b->key] = b;
    for (const auto& [name, b] : buildings) {
        const size_t dot = name.find('.');
        // Without a dot, `dot` is npos and the site is the whole name. "WashFactory1.WorkStation2"
        // gives the site "WashFactory1" and the part "WorkStation2".
        const std::string site = name.substr(0, dot);
        if (!IsNumberedName(site, BuildingKinds) ||
            (dot != std::string::npos &&
             !IsNumberedName(std::string_view(name).substr(dot + 1), BuildingParts))) {
            report_.Error(Level::TableName, name, "not a building name (Kind<n> or Kind<n>.Part<n>)");
        }
        // A lot space or work station needs a row for the building it belongs to, whatever its
        // limit says.
        if (dot != std::string::npos && !buildings.count(site)) {
            report_.Error(Level::TableName, name, "its building '" + site + "' has no row");
        }
        if (!b->limit.empty() && !buildings.count(b->limit)) {
            report_.Error(Level::TableName, name, "limit '" + b->limit + "' is no building");
        }
        // Follow the prerequisites: they must end at a building without one.
        std::string at = name;
        // A chain without repeats has at most as many steps as there are buildings, so going
        // beyond that proves a circle. With 3 buildings the walk is stopped at hops 4. A building
        // that merely leads into a circle is reported as well.
        for (size_t hops = 0; !at.empty(); ++hops) {
            const auto it = buildings.find(at);
            // An unknown name ends the walk quietly, because the limit that holds it is reported
            // on its own row.
            if (it == buildings.end()) break;
            if (hops > buildings.size()) {
                report_.Error(Level::TableName, name, "its limits run in a circle");
                break;
            }
            at = it->second->limit;
        }
        if (b->price < 0 || b->diamond < 0)
            report_.Error(Level::TableName, name, "prices must not be negative");
        if (b->price > 0 && b->diamond > 0)
            report_.Error(Level::TableName, name, "price is unused when diamond is set");
        // The two ways of getting a building without paying exclude both kinds of price, and the
        // next check makes them exclude each other.
        if ((b->NeedWatchAd || b->iapLock) && (b->price > 0 || b->diamond > 0)) {
            report_.Error(Level::TableName, name,
                          "an advert or VIP building is never paid: its price is unused");
        }
        if (b->NeedWatchAd && b->iapLock)
            report_.Error(Level::TableName, name, "both NeedWatchAd and iapLock");
    }
    for (const char* name : RequiredBuildings) {
        if (!buildings.count(name))
            report_.Error(Level::TableName, name, "missing (the game's code names it)");
    }

    // Upgrades.
    struct Step {
        // One upgrade row: it takes `building` from the level below to `level`, provided that each
        // building in `needs` has at least the level paired with it.
        std::string building;
        int level;
        std::vector<std::pair<std::string, int>> needs;
    };
    std::vector<Step> steps;
    std::map<std::string, std::set<int>> levels;
    for (const auto& row : Upgrade::Lis()) {
        // The level follows the last colon: "WashFactory1.WorkStation1:3" is the step of that
        // station to level 3. Without a colon there is no level, and the row is refused below.
        const size_t colon = row->key.rfind(':');
        const std::optional<int> level = colon == std::string::npos
                                             ? std::nullopt
                                             : PositiveNumber(std::string_view(row->key).substr(colon + 1));
        const std::string building = row->key.substr(0, colon);
        // A building counts as level 1 once it is unlocked, so the first upgrade leads to level 2.
        // A refused row is left out of `steps` and `levels` altogether.
        if (!level || *level < 2) {
            report_.Error(Upgrade::TableName, row->key,
                          "the key must be a building name, ':' and a level of 2 or more");
            continue;
        }
        // The step is kept all the same. Since an unknown building is never unlocked in the
        // play-through, its steps are also reported there as unreachable.
        if (!buildings.count(building))
            report_.Error(Upgrade::TableName, row->key, "'" + building + "' is no building");
        if (row->price < 0 || row->diamond < 0)
            report_.Error(Upgrade::TableName, row->key, "prices must not be negative");
        if (row->price > 0 && row->diamond > 0) {
            report_.Error(Upgrade::TableName, row->key, "price is unused when diamond is set");
        }
        Step step{building, *level, {}};
        if (!row->limit.empty()) {
            // A limit lists its requirements with commas: "JunkYard1_2,WashFactory1_3" asks for
            // the junkyard at level 2 and the wash factory at level 3. The size test below keeps
            // parts[1] from being read when there is no underscore.
            for (const std::string& piece : SplitText(row->limit, ",")) {
                const std::vector<std::string> parts = SplitText(piece, "_");
                const std::optional<int> need = parts.size() == 2 ? PositiveNumber(parts[1]) : std::nullopt;
                if (!need) {
                    report_.Error(Upgrade::TableName, row->key,
                                  "requirement '" + piece + "' is not Building_level");
                    // Only this piece is dropped; the step keeps its other requirements and still
                    // takes part in the play-through.
                    continue;
                }
                if (!buildings.count(parts[0])) {
                    report_.Error(Upgrade::TableName, row->key,
                                  "requirement names no building: '" + parts[0] + "'");
                }
                step.needs.emplace_back(parts[0], *need);
            }
        }
        levels[building].insert(*level);
        steps.push_back(std::move(step));
    }
    for (const auto& [building, set] : levels) {
        int expected = 2;
        // A set iterates in rising order, so a simple counter finds the first gap: with 2, 3, 5
        // the counter stands at 4 when 5 comes, and the building is reported once.
        for (int level : set) {
            if (level != expected) {
                report_.Error(Upgrade::TableName, building, "levels must run 2, 3, ... without gaps");
                break;
            }
            ++expected;
        }
        // The highest level counts even if there are gaps below it. A set exists only because a
        // level was inserted, so rbegin() is valid. Buildings without upgrades get no entry, and
        // readers take their top level as 1.
        facts.topLevel[building] = *set.rbegin();
    }
    // Play it through, money aside: what can ever be built, and which levels can ever be reached.
    std::map<std::string, int> reached;
    // Repeats until a whole round changes nothing, so the order of the rows does not matter. It
    // must end: a building is added only once, and levels only go up, each step from one fixed
    // level to the next.
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& [name, b] : buildings) {
            // A limit asks only that the other building is unlocked, at whatever level.
            if (!reached.count(name) && (b->limit.empty() || reached.count(b->limit))) {
                reached[name] = 1;
                changed = true;
            }
        }
        for (const Step& step : steps) {
            const auto it = reached.find(step.building);
            // A step applies only from the level directly below it. If the step to 3 comes before
            // the step to 2, the first round skips it at level 1 and takes the step to 2, and the
            // next round takes the step to 3. Steps already taken are skipped the same way.
            if (it == reached.end() || it->second != step.level - 1) continue;
            bool met = true;
            for (const auto& [other, need] : step.needs) {
                const auto o = reached.find(other);
                // A higher level than asked for also meets the requirement.
                met = met && o != reached.end() && o->second >= need;
            }
            if (met) {
                it->second = step.level;
                changed = true;
            }
        }
    }
    for (const auto& [name, b] : buildings) {
        if (!reached.count(name)) report_.Error(Level::TableName, name, "can never be unlocked");
    }
    for (const Step& step : steps) {
        const auto it = reached.find(step.building);
        // Everything above a blocked step is reported too: if level 4 cannot be reached, neither
        // can 5, so the lowest level in the report is the one to look at first.
        if (it == reached.end() || it->second < step.level) {
            report_.Error(Upgrade::TableName, step.building + ":" + std::to_string(step.level),
                          "can never be reached (check its requirements)");
        }
    }
    for (const auto& row : Upgrade::Lis()) {
        // The prefix is 11 characters long, so "TruckShop1:9" leaves "9". The prices go into
        // `facts` for the truck table, which CheckSharedTables compares with them.
        const std::optional<int> level =
            StartsWith(row->key, "TruckShop1:") ? PositiveNumber(row->key.substr(11)) : std::nullopt;
        if (level) facts.truckPrices[*level] = row->price;
    }

    // Junkyard levels: one row per level the junkyard can reach, and never more spaces than its lot has.
    const int junkTop = facts.topLevel.count("JunkYard1") ? facts.topLevel.at("JunkYard1") : 1;
    // The spaces are counted from the building rows whose name starts with "JunkYard1.ParkingOut",
    // so adding such a row raises the limit for the slots below.
    int junkSpaces = 0;
    for (const auto& [name, b] : buildings)
        junkSpaces += StartsWith(name, "JunkYard1.ParkingOut") ? 1 : 0;
    int lastSlot = 0;
    for (int level = 1; level <= junkTop; ++level) {
        const auto row = Junk::Tem(level);
        if (!row) {
            report_.Error(Junk::TableName, std::to_string(level), "level missing");
            continue;
        }
        // The slot count may stay equal from one level to the next but not fall. After a missing
        // level the comparison is with the last level that had a row.
        if (row->slot < lastSlot || row->slot <= 0)
            report_.Error(Junk::TableName, row->key, "slot must rise with the level");
        if (row->slot > junkSpaces)
            report_.Error(Junk::TableName, row->key, "more slots than the junkyard lot has spaces");
        lastSlot = row->slot;
        if (row->createTime <= 0.0f || row->createRewardTime <= 0.0f || row->rewardDuration <= 0 ||
            row->price <= 0) {
            report_.Error(Junk::TableName, row->key, "times and price must be above 0");
        }
    }
    // The loop above finds missing levels; the count finds rows beyond the top one.
    if (Junk::RowCount() != static_cast<size_t>(junkTop)) {
        report_.Error(Junk::TableName, "",
                      "rows must be exactly the junkyard's levels 1 to " + std::to_string(junkTop));
    }

    // Stickers: levels 1..N in unlock order, then task stickers keyed past the gap.
    std::map<std::string, std::shared_ptr<const Sticker>> stickers;
    std::map<int, int> perStickerClass;
    int chainEnd = 0;
    // Counts the unbroken run of stickers from level 1 that are not task-locked. With plain
    // stickers at 1 to 12 and nothing at 13, chainEnd is 12.
    while (Sticker::Tem(chainEnd + 1) && !Sticker::Tem(chainEnd + 1)->isTaskLock)
        ++chainEnd;
    for (const auto& s : Sticker::Lis()) {
        // Keyed by name, because tasks refer to stickers by name. If a name is used twice, the map
        // keeps the first.
        if (s->name.empty() || !stickers.emplace(s->name, s).second) {
            report_.Error(Sticker::TableName, s->key, "name empty or used twice");
        }
        const std::optional<int> level = PositiveNumber(s->key);
        if (!level) report_.Error(Sticker::TableName, s->key, "the key must be a number");
        if (s->isTaskLock) {
            // The level right after the run has to stay free, so that the run ends at a gap. With
            // chainEnd 12, a task sticker at 13 is refused and one at 14 passes.
            if (level && *level <= chainEnd + 1) {
                report_.Error(Sticker::TableName, s->key,
                              "a task sticker must be keyed past the unlock order");
            }
        } else {
            // A plain sticker beyond a gap or behind a task sticker is not part of the run, so it
            // is reported here.
            if (level && *level > chainEnd)
                report_.Error(Sticker::TableName, s->key, "outside the unlock order 1..N");
            if (s->taskNo != 0) report_.Error(Sticker::TableName, s->key, "taskNo without isTaskLock");
            // Sticker 1 is exempt from the price, as it is owned from the start.
            if (level && *level > 1 && s->price <= 0)
                report_.Error(Sticker::TableName, s->key, "price must be above 0");
        }
        if (s->classno < 1) report_.Error(Sticker::TableName, s->key, "classno must be 1 or more");
        ++perStickerClass[s->classno];
        if (s->RewardUnlockPercent <= 0.0f || s->RewardUnlockPercent > 1.0f) {
            report_.Error(Sticker::TableName, s->key, "RewardUnlockPercent must be above 0 and at most 1");
        }
        if (s->OnceRewardGet < 0 || s->WhenHideRewardGet < 0)
            report_.Error(Sticker::TableName, s->key, "negative reward");
    }
    // The last key of the map is the highest class in use, so with classes 1, 2 and 4 the gap at 3
    // is reported. The empty test guards rbegin().
    for (int c = 1; !perStickerClass.empty() && c <= perStickerClass.rbegin()->first; ++c) {
        if (!perStickerClass.count(c))
            report_.Error(Sticker::TableName, "", "class " + std::to_string(c) + " has no sticker");
    }
    if (!Sticker::Tem(1) || Sticker::Tem(1)->name != "Ice") {
        report_.Error(Sticker::TableName, "1", "level 1 must be Ice (owned from the start)");
    }

    // Tasks.
    std::map<std::string, std::shared_ptr<const Task>> tasks;
    for (const auto& t : Task::Lis())
        tasks[t->key] = t;
    std::set<std::string> eventsUsed;
    for (const auto& [id, t] : tasks) {
        if (!PositiveNumber(id)) report_.Error(Task::TableName, id, "the key must be a task id 1 or more");
        bool known = false;
        for (const char* e : TaskEvents)
            known = known || t->taskName == e;
        if (!known) report_.Error(Task::TableName, id, "taskName '" + t->taskName + "' is no task event");
        // Recorded even if the name is unknown; only the names in TaskEvents are looked up in this
        // set at the end.
        eventsUsed.insert(t->taskName);
        if (t->taskNumber <= 0) report_.Error(Task::TableName, id, "taskNumber must be above 0");
        // "0" stands for no earlier task.
        if (t->preTaskId != "0" && (!tasks.count(t->preTaskId) || t->preTaskId == id)) {
            report_.Error(Task::TableName, id, "preTaskId '" + t->preTaskId + "' is no other task");
        }
        std::string at = id;
        // The same bounded walk as for the building limits. It ends at "0" or at an id without a
        // task, which is reported on the row that holds it.
        for (size_t hops = 0; at != "0" && tasks.count(at); ++hops) {
            if (hops > tasks.size()) {
                report_.Error(Task::TableName, id, "its preTaskIds run in a circle");
                break;
            }
            at = tasks.at(at)->preTaskId;
        }
        // Each condition adds 1 if it holds, so coins together with a car give 2 and no reward
        // gives 0; both are reported.
        const int rewards = (t->money > 0) + (t->Diamond > 0) + !t->carname.empty() + !t->stickername.empty();
        if (rewards != 1)
            report_.Error(Task::TableName, id, "needs exactly one reward (coins, diamonds, car or sticker)");
        if (t->money < 0 || t->Diamond < 0) report_.Error(Task::TableName, id, "negative reward");
        if (!t->carname.empty()) {
            const auto car = cars.find(t->carname);
            if (car == cars.end()) {
                report_.Error(Task::TableName, id, "carname '" + t->carname + "' is no car");
            } else if (!car->second->isTaskLock || std::to_string(car->second->taskNo) != id) {
                report_.Error(Task::TableName, id, "its car must be task-locked with taskNo " + id);
            }
        }
        if (!t->stickername.empty()) {
            const auto sticker = stickers.find(t->stickername);
            if (sticker == stickers.end()) {
                report_.Error(Task::TableName, id, "stickername '" + t->stickername + "' is no sticker");
            } else if (!sticker->second->isTaskLock || std::to_string(sticker->second->taskNo) != id) {
                report_.Error(Task::TableName, id, "its sticker must be task-locked with taskNo " + id);
            }
        }
        if (t->descList.empty()) report_.Error(Task::TableName, id, "has no description key");
        for (size_t i = 0; i < t->descList.size(); ++i) {
            if (!t->descList[i])
                report_.Error(Task::TableName, id,
                              "description key " + std::to_string(i + 1) + " has no text");
        }
    }
    for (const char* e : TaskEvents) {
        // Every event needs at least one task that counts it, so a new name in TaskEvents needs a
        // row in each task table too.
        if (!eventsUsed.count(e)) report_.Error(Task::TableName, "", std::string("no task counts ") + e);
    }
    for (const auto& [name, car] : cars) {
        // The count test comes first because at() throws on a missing key.
        if (car->isTaskLock && (!tasks.count(std::to_string(car->taskNo)) ||
                                tasks.at(std::to_string(car->taskNo))->carname != name)) {
            report_.Error(Car::TableName, name,
                          "task " + std::to_string(car->taskNo) + " does not reward this car");
        }
    }
    for (const auto& [name, s] : stickers) {
        // The same check from the sticker's side; here tasks are matched against the sticker's
        // name, while the report shows its key.
        if (s->isTaskLock && (!tasks.count(std::to_string(s->taskNo)) ||
                              tasks.at(std::to_string(s->taskNo))->stickername != name)) {
            report_.Error(Sticker::TableName, s->key,
                          "task " + std::to_string(s->taskNo) + " does not reward this sticker");
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// [SECTION] Tables without variants

void TableChecks::CheckSharedTables(const Facts& facts) {
    using namespace game;
    // Station speeds: one row per level a station of that kind can reach.
    const auto checkSpeeds = [&](const char* table, const char* factory, auto tem, size_t rows) {
        // The speed table must reach as far as the best station of the factory: if WorkStation1
        // goes up to level 5 and WorkStation2 to 7, `top` is 7. Without any upgrades one row is
        // expected.
        int top = 1;
        for (const auto& [name, level] : facts.topLevel) {
            if (StartsWith(name, std::string(factory) + ".WorkStation")) top = std::max(top, level);
        }
        float last = 0.0f;
        for (int level = 1; level <= top; ++level) {
            const auto row = tem(level);
            if (!row) {
                report_.Error(table, std::to_string(level), "level missing");
            } else {
                // Equal speeds on neighbouring levels pass; only a drop, or a value of 0 or less,
                // is reported.
                if (row->speedRatio <= 0.0f || row->speedRatio < last) {
                    report_.Error(table, row->key, "speedRatio must be above 0 and rise with the level");
                }
                last = row->speedRatio;
            }
        }
        // Needed besides the loop, which looks only at levels up to `top` and would not notice
        // further rows.
        if (rows != static_cast<size_t>(top)) {
            report_.Error(table, "", "rows must be exactly the station levels 1 to " + std::to_string(top));
        }
    };
    checkSpeeds(
        WashBuildingTemplate::TableName, "WashFactory1", [](int l) { return WashBuildingTemplate::Tem(l); },
        WashBuildingTemplate::RowCount());
    checkSpeeds(
        PaintBuildingTemplate::TableName, "PaintedFactory1",
        [](int l) { return PaintBuildingTemplate::Tem(l); }, PaintBuildingTemplate::RowCount());
    checkSpeeds(
        StickerBuildingTemplate::TableName, "StickerFactory1",
        [](int l) { return StickerBuildingTemplate::Tem(l); }, StickerBuildingTemplate::RowCount());

    // Trucks: one per truck shop level, priced like the upgrade that reaches it; the truck pack's level
    // exists.
    const int truckTop = facts.topLevel.count("TruckShop1") ? facts.topLevel.at("TruckShop1") : 1;
    // The message spells out level 9, so it has to follow TruckPackLevel.
    if (truckTop != TruckPackLevel) {
        report_.Error(BuildUpgradeTemplate::TableName, "TruckShop1",
                      "must reach level 9 (the truck pack's truck)");
    }
    int lastCapacity = 0;
    for (int level = 1; level <= truckTop; ++level) {
        const auto row = TruckLevelDataTemplate::Tem(level);
        if (!row) {
            report_.Error(TruckLevelDataTemplate::TableName, std::to_string(level), "level missing");
            continue;
        }
        // Level 1 comes without an upgrade, so its price must be 0. For a level without an upgrade
        // row the expected price is -1, which the message then shows.
        const int price = level == 1 ? 0 : facts.truckPrices.count(level) ? facts.truckPrices.at(level) : -1;
        if (row->price != price) {
            report_.Error(
                TruckLevelDataTemplate::TableName, row->key,
                "price must equal the TruckShop1 upgrade to this level (" + std::to_string(price) + ")");
        }
        // The first truck is held to at least 1, each later one to the capacity before it: 3, 3, 5
        // passes, while 4 after 5 does not.
        if (row->capacity < std::max(1, lastCapacity)) {
            report_.Error(TruckLevelDataTemplate::TableName, row->key,
                          "capacity must be 1 or more and never fall");
        }
        lastCapacity = row->capacity;
        if (row->speed <= 0.0f || row->perfab.empty()) {
            report_.Error(TruckLevelDataTemplate::TableName, row->key, "needs a speed and a model");
        }
    }
    if (TruckLevelDataTemplate::RowCount() != static_cast<size_t>(truckTop)) {
        report_.Error(TruckLevelDataTemplate::TableName, "", "rows must be exactly the truck shop levels");
    }

    // Strings: the captions the game asks for, and only {0} in a text (it is formatted with one value).
    for (const char* key : RequiredStrings) {
        if (!StringTemplate::Tem(key))
            report_.Error(StringTemplate::TableName, key, "missing (the music switch uses it)");
    }
    for (const auto& s : StringTemplate::Lis()) {
        if (s->text.empty()) report_.Error(StringTemplate::TableName, s->key, "empty text");
        // Works on a copy: once every {0} has been cut out, a brace that is left belongs to
        // something else. "{0} of {1}" leaves " of {1}" and is reported.
        std::string rest = s->text;
        for (size_t at = rest.find("{0}"); at != std::string::npos; at = rest.find("{0}"))
            rest.erase(at, 3);
        if (rest.find_first_of("{}") != std::string::npos) {
            report_.Error(StringTemplate::TableName, s->key, "a brace other than the placeholder {0}");
        }
    }

    // Sounds: every clip exists under content/.
    for (const char* key : RequiredSounds) {
        if (!SoundTemplate::Tem(key))
            report_.Error(SoundTemplate::TableName, key, "missing (the game plays it)");
    }
    for (const auto& s : SoundTemplate::Lis()) {
        bool found = false;
        // The clip has to be found below the content root. A path with a leading slash would
        // replace content_ when the two are joined, and ".." could climb out of it.
        if (!s->ClipPath.empty() && s->ClipPath.front() != '/' &&
            s->ClipPath.find("..") == std::string::npos) {
            for (const char* extension : AudioExtensions) {
                // ClipPath carries no extension, so each one is tried in turn; `found ||` stops
                // the file lookups after the first hit.
                found = found || fs::is_regular_file(content_ / (s->ClipPath + extension));
            }
        }
        if (!found)
            report_.Error(SoundTemplate::TableName, s->key,
                          "no clip '" + s->ClipPath + "' (.wav, .ogg or .mp3) under content/");
        if (s->Delay < 0.0f) report_.Error(SoundTemplate::TableName, s->key, "negative Delay");
        if (s->volume < 0.0f || s->volume > 1.0f)
            report_.Error(SoundTemplate::TableName, s->key, "volume must be 0 to 1");
    }

    // Shop.
    std::set<std::string> ids;
    for (const auto& p : ShopTemplate::Lis()) {
        if (!StartsWith(p->key, ProductPrefix)) {
            report_.Error(ShopTemplate::TableName, p->key,
                          "product ids start with " + std::string(ProductPrefix));
        }
        // All ids are gathered before the next loop, so that a pack may connect to one that comes
        // later in the table.
        if (p->id.empty() || !ids.insert(p->id).second)
            report_.Error(ShopTemplate::TableName, p->key, "id empty or used twice");
        if (p->price <= 0.0f) report_.Error(ShopTemplate::TableName, p->key, "price must be above 0");
    }
    for (const auto& p : ShopTemplate::Lis()) {
        if (p->connect.empty()) continue;
        // `connect` lists pack ids separated by commas, not product keys. A pack that names itself
        // is reported like an unknown id.
        for (const std::string& id : SplitText(p->connect, ",")) {
            if (!ids.count(id) || id == p->id)
                report_.Error(ShopTemplate::TableName, p->key, "connect '" + id + "' is no other pack");
        }
    }
    for (const char* product : RequiredProducts) {
        if (!ShopTemplate::Tem(product))
            report_.Error(ShopTemplate::TableName, product, "missing (the game's code names it)");
    }
    for (const char* word : EntitlementWords) {
        bool sold = false;
        // A substring match is enough, so a single product may cover several words.
        for (const auto& p : ShopTemplate::Lis())
            sold = sold || p->key.find(word) != std::string::npos;
        if (!sold) report_.Error(ShopTemplate::TableName, "", std::string("no pack grants '") + word + "'");
    }
}

}  // namespace tables
