#pragma once
// Content table "PlayerRacingTemplate". The player's race car by level.

#include <span>
#include <string>

#include "game/config/ConfigTable.h"

namespace game {

/// One row of PlayerRacingTemplate. Rows are read-only; see ConfigTable for lookups.
class PlayerRacingTemplate : public ConfigTable<PlayerRacingTemplate> {
  public:
    static constexpr const char* TableName = "PlayerRacingTemplate";
    /// The columns after the key, in field order.
    static std::span<const ConfigColumn<PlayerRacingTemplate>> Columns();

    /// Key: the race car level, 1 to 80.
    std::string key;
    /// Coins to reach this level.
    int price = 0;
    /// Driving speed, units per second.
    float speed = 0.0f;
    /// Sticker pieces for a lap.
    int runReward = 0;
    /// Car model name (a CarTemplate key).
    std::string name;
    /// Paint number of the car material.
    int color = 0;
};

}  // namespace game
