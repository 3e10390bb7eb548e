#pragma once
// Content table "BuildUpgradeTemplate". What raising a building to a level costs and requires.

#include <span>
#include <string>

#include "game/config/ConfigTable.h"

namespace game {

/// One row of BuildUpgradeTemplate. Rows are read-only; see ConfigTable for lookups.
class BuildUpgradeTemplate : public ConfigTable<BuildUpgradeTemplate> {
  public:
    static constexpr const char* TableName = "BuildUpgradeTemplate";
    /// The columns after the key, in field order.
    static std::span<const ConfigColumn<BuildUpgradeTemplate>> Columns();

    /// Key: the building name, ":" and the level reached ("JunkYard1:3").
    std::string key;
    /// Coin price, used when `diamond` is 0.
    int price = 0;
    /// Diamond price; non-zero makes the step diamond-priced.
    int diamond = 0;
    /// Requirements "Building_level" joined with ","; empty for none.
    std::string limit;
};

}  // namespace game
