/*
 * Provides the wash station table's column list, a lone speed factor stored as a float.
 */
#include "game/config/WashBuildingTemplate.h"

namespace game {

std::span<const ConfigColumn<WashBuildingTemplate>> WashBuildingTemplate::Columns() {
    static const ConfigColumn<WashBuildingTemplate> columns[] = {
        {"speedRatio", &WashBuildingTemplate::speedRatio},
    };
    return columns;
}

}  // namespace game
