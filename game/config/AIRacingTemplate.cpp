/*
 * Binds the column names to row members; the type of each member selects the ConfigColumn
 * constructor, and with it how the field is parsed.
 */
#include "game/config/AIRacingTemplate.h"

namespace game {

std::span<const ConfigColumn<AIRacingTemplate>> AIRacingTemplate::Columns() {
    static const ConfigColumn<AIRacingTemplate> columns[] = {
        {"speed", &AIRacingTemplate::speed},         {"runReward", &AIRacingTemplate::runReward},
        {"maxReward", &AIRacingTemplate::maxReward}, {"killReward", &AIRacingTemplate::killReward},
        {"name", &AIRacingTemplate::name},           {"color", &AIRacingTemplate::color},
    };
    return columns;
}

}  // namespace game
