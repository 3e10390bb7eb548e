/*
 * Lists the upgrade columns; limit is stored as raw text, so its joined requirements are not split
 * here.
 */
#include "game/config/BuildUpgradeTemplate.h"

namespace game {

std::span<const ConfigColumn<BuildUpgradeTemplate>> BuildUpgradeTemplate::Columns() {
    static const ConfigColumn<BuildUpgradeTemplate> columns[] = {
        {"price", &BuildUpgradeTemplate::price},
        {"diamond", &BuildUpgradeTemplate::diamond},
        {"limit", &BuildUpgradeTemplate::limit},
    };
    return columns;
}

}  // namespace game
