#pragma once
// Content table "AIRacingTemplate". Computer race cars by level; the tow trucks also take their wrecks' model
// and paint from it.

#include <span>
#include <string>

#include "game/config/ConfigTable.h"

namespace game {

/// One row of AIRacingTemplate. Rows are read-only; see ConfigTable for lookups.
class AIRacingTemplate : public ConfigTable<AIRacingTemplate> {
  public:
    static constexpr const char* TableName = "AIRacingTemplate";
    /// The columns after the key, in field order.
    static std::span<const ConfigColumn<AIRacingTemplate>> Columns();

    /// Key: the computer car level, 1 to 80.
    std::string key;
    /// Driving speed, units per second.
    float speed = 0.0f;
    /// Sticker pieces for a lap (kept for balance; no reader).
    int runReward = 0;
    /// Largest payout of one race (kept for balance; no reader).
    int maxReward = 0;
    /// Sticker pieces paid when this car is knocked out.
    int killReward = 0;
    /// Car model name (a CarTemplate key).
    std::string name;
    /// Paint number of the car material.
    int color = 0;
};

}  // namespace game
