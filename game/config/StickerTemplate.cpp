/*
 * Describes the sticker columns after the key, each paired with the member of the same name.
 */
#include "game/config/StickerTemplate.h"

namespace game {

std::span<const ConfigColumn<StickerTemplate>> StickerTemplate::Columns() {
    // The array lives until the program ends, so a span handed out earlier stays valid however
    // often this is called.
    static const ConfigColumn<StickerTemplate> columns[] = {
        {"name", &StickerTemplate::name},
        {"price", &StickerTemplate::price},
        {"classno", &StickerTemplate::classno},
        {"OnceRewardGet", &StickerTemplate::OnceRewardGet},
        {"WhenHideRewardGet", &StickerTemplate::WhenHideRewardGet},
        {"RewardUnlockPercent", &StickerTemplate::RewardUnlockPercent},
        {"isTaskLock", &StickerTemplate::isTaskLock},
        {"taskNo", &StickerTemplate::taskNo},
    };
    return columns;
}

}  // namespace game
