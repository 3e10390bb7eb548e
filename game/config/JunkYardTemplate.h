#pragma once
// Content table "JunkYardTemplate". The junkyard by level: open spaces, delivery pace and the level's base
// coin value.

#include <span>
#include <string>

#include "game/config/ConfigTable.h"

namespace game {

/// One row of JunkYardTemplate. Rows are read-only; see ConfigTable for lookups.
class JunkYardTemplate : public ConfigTable<JunkYardTemplate> {
  public:
    static constexpr const char* TableName = "JunkYardTemplate";
    /// The columns after the key, in field order.
    static std::span<const ConfigColumn<JunkYardTemplate>> Columns();

    /// Key: the junkyard level, 1 to 5.
    std::string key;
    /// Parking spaces open at this level.
    int slot = 0;
    /// Seconds between two deliveries.
    float createTime = 0.0f;
    /// Base coin value multiplied into rewards.
    int price = 0;
    /// Seconds between two deliveries of the rewarded collector.
    float createRewardTime = 0.0f;
    /// Seconds the rewarded collector runs.
    int rewardDuration = 0;
};

}  // namespace game
