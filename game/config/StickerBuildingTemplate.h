#pragma once
// Content table "StickerBuildingTemplate". Working speed of a sticker station by level.

#include <span>
#include <string>

#include "game/config/ConfigTable.h"

namespace game {

/// One row of StickerBuildingTemplate. Rows are read-only; see ConfigTable for lookups.
class StickerBuildingTemplate : public ConfigTable<StickerBuildingTemplate> {
  public:
    static constexpr const char* TableName = "StickerBuildingTemplate";
    /// The columns after the key, in field order.
    static std::span<const ConfigColumn<StickerBuildingTemplate>> Columns();

    /// Key: the station level.
    std::string key;
    /// Working speed factor.
    float speedRatio = 0.0f;
};

}  // namespace game
