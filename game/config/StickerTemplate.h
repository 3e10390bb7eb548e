#pragma once
// Content table "StickerTemplate". The sticker collection: stickers in unlock order, and task stickers.

#include <span>
#include <string>

#include "game/config/ConfigTable.h"

namespace game {

/// One row of StickerTemplate. Rows are read-only; see ConfigTable for lookups.
class StickerTemplate : public ConfigTable<StickerTemplate> {
  public:
    static constexpr const char* TableName = "StickerTemplate";
    /// The columns after the key, in field order.
    static std::span<const ConfigColumn<StickerTemplate>> Columns();

    /// Key: the sticker level (its place in the unlock order).
    std::string key;
    /// Sticker name.
    std::string name;
    /// Pieces needed when it is next in line.
    int price = 0;
    /// Class (stars), 1 and up; a stickered car sells for price x (class + 1).
    int classno = 0;
    /// Pieces an advert offers while less than half the price is collected.
    int OnceRewardGet = 0;
    /// Pieces of the hidden offer (kept for balance; no reader).
    int WhenHideRewardGet = 0;
    /// Share of the price from which an advert unlocks it outright.
    float RewardUnlockPercent = 0.0f;
    /// Unlocked by a task reward, not by pieces.
    bool isTaskLock = false;
    /// The task whose reward unlocks it.
    int taskNo = 0;
};

}  // namespace game
