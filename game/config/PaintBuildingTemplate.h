#pragma once
// Content table "PaintBuildingTemplate". Working speed of a paint station by level.

#include <span>
#include <string>

#include "game/config/ConfigTable.h"

namespace game {

/// One row of PaintBuildingTemplate. Rows are read-only; see ConfigTable for lookups.
class PaintBuildingTemplate : public ConfigTable<PaintBuildingTemplate> {
  public:
    static constexpr const char* TableName = "PaintBuildingTemplate";
    /// The columns after the key, in field order.
    static std::span<const ConfigColumn<PaintBuildingTemplate>> Columns();

    /// Key: the station level.
    std::string key;
    /// Working speed factor.
    float speedRatio = 0.0f;
};

}  // namespace game
