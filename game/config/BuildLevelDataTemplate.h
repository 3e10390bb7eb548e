#pragma once
// Content table "BuildLevelDataTemplate". What unlocking a building costs and what it waits for.

#include <span>
#include <string>

#include "game/config/ConfigTable.h"

namespace game {

/// One row of BuildLevelDataTemplate. Rows are read-only; see ConfigTable for lookups.
class BuildLevelDataTemplate : public ConfigTable<BuildLevelDataTemplate> {
  public:
    static constexpr const char* TableName = "BuildLevelDataTemplate";
    /// The columns after the key, in field order.
    static std::span<const ConfigColumn<BuildLevelDataTemplate>> Columns();

    /// Key: the building name ("WashFactory1.WorkStation1").
    std::string key;
    /// Coin price, used when `diamond` is 0.
    int price = 0;
    /// Diamond price; non-zero makes the building diamond-priced.
    int diamond = 0;
    /// Name of the building that must be built first; empty for none.
    std::string limit;
    /// Unlocked by watching a rewarded advert.
    bool NeedWatchAd = false;
    /// Unlocked by the parking purchase.
    bool iapLock = false;
};

}  // namespace game
