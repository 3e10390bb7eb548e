/*
 * Supplies the one-entry column list of the sticker station table, which pairs speedRatio with its
 * float member.
 */
#include "game/config/StickerBuildingTemplate.h"

namespace game {

std::span<const ConfigColumn<StickerBuildingTemplate>> StickerBuildingTemplate::Columns() {
    static const ConfigColumn<StickerBuildingTemplate> columns[] = {
        {"speedRatio", &StickerBuildingTemplate::speedRatio},
    };
    return columns;
}

}  // namespace game
