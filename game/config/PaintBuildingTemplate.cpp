/*
 * Lists the single column a paint station row has besides its key, the speed factor.
 */
#include "game/config/PaintBuildingTemplate.h"

namespace game {

std::span<const ConfigColumn<PaintBuildingTemplate>> PaintBuildingTemplate::Columns() {
    static const ConfigColumn<PaintBuildingTemplate> columns[] = {
        {"speedRatio", &PaintBuildingTemplate::speedRatio},
    };
    return columns;
}

}  // namespace game
