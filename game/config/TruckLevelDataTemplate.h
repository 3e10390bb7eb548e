#pragma once
// Content table "TruckLevelDataTemplate". The player's truck by truck shop level.

#include <span>
#include <string>

#include "game/config/ConfigTable.h"

namespace game {

/// One row of TruckLevelDataTemplate. Rows are read-only; see ConfigTable for lookups.
class TruckLevelDataTemplate : public ConfigTable<TruckLevelDataTemplate> {
  public:
    static constexpr const char* TableName = "TruckLevelDataTemplate";
    /// The columns after the key, in field order.
    static std::span<const ConfigColumn<TruckLevelDataTemplate>> Columns();

    /// Key: the truck shop level, 1 to 9.
    std::string key;
    /// Coins of the upgrade that reaches this level.
    int price = 0;
    /// Cars the trailer seats.
    int capacity = 0;
    /// Driving speed, units per second.
    float speed = 0.0f;
    /// Resource path of the truck model.
    std::string perfab;
};

}  // namespace game
