/*
 * Pairs the junkyard table's column names with the row members they fill; the key is not listed
 * here.
 */
#include "game/config/JunkYardTemplate.h"

namespace game {

std::span<const ConfigColumn<JunkYardTemplate>> JunkYardTemplate::Columns() {
    // Static because the returned span only points at this array and must outlive the call.
    static const ConfigColumn<JunkYardTemplate> columns[] = {
        {"slot", &JunkYardTemplate::slot},
        {"createTime", &JunkYardTemplate::createTime},
        {"price", &JunkYardTemplate::price},
        {"createRewardTime", &JunkYardTemplate::createRewardTime},
        {"rewardDuration", &JunkYardTemplate::rewardDuration},
    };
    return columns;
}

}  // namespace game
