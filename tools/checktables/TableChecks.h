#pragma once
// Every check the table checker makes.

#include <filesystem>
#include <map>
#include <string>

#include "tools/checktables/CheckReport.h"

namespace game {
struct ConfigTableInfo;
}

namespace tables {

/// Checks the content tables under one content folder.
class TableChecks {
  public:
    TableChecks(CheckReport& report, std::filesystem::path content);

    /// Compares every shipped text (Tables/<Name>.txt) with its source (Tables/src/<Name>.tsv); with `write`,
    /// writes the texts that differ instead.
    void CheckSources(bool write);

    /// Loads every table through the game's loader and checks its rows: field counts, keys, numbers, and the
    /// names and rules that tie the tables together.
    void CheckTables();

  private:
    std::string GeneratedText(const std::string& table, int depth);
    void CheckRawText(const game::ConfigTableInfo& table);
    // What the family checks learn that the tables without variants are checked against.
    struct Facts {
        std::map<std::string, int> topLevel;  // building name -> highest level its upgrades reach
        std::map<int, int> truckPrices;       // truck shop level -> coin price of reaching it
    };
    template <class Car, class Ai, class Player, class Junk, class Level, class Upgrade, class Sticker,
              class Task>
    void CheckFamilies(Facts& facts);
    void CheckSharedTables(const Facts& facts);

    CheckReport& report_;
    std::filesystem::path content_;
    std::map<std::string, std::string> generated_;
};

}  // namespace tables
