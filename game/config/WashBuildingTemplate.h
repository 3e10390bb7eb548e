#pragma once
// Content table "WashBuildingTemplate". Working speed of a wash station by level.

#include <span>
#include <string>

#include "game/config/ConfigTable.h"

namespace game {

/// One row of WashBuildingTemplate. Rows are read-only; see ConfigTable for lookups.
class WashBuildingTemplate : public ConfigTable<WashBuildingTemplate> {
  public:
    static constexpr const char* TableName = "WashBuildingTemplate";
    /// The columns after the key, in field order.
    static std::span<const ConfigColumn<WashBuildingTemplate>> Columns();

    /// Key: the station level.
    std::string key;
    /// Working speed factor.
    float speedRatio = 0.0f;
};

}  // namespace game
