/*
 * Maps the race car table's columns to row members of three types: integers, a float and strings.
 */
#include "game/config/PlayerRacingTemplate.h"

namespace game {

std::span<const ConfigColumn<PlayerRacingTemplate>> PlayerRacingTemplate::Columns() {
    // The order runs left to right, then down: speed comes second, runReward third.
    static const ConfigColumn<PlayerRacingTemplate> columns[] = {
        {"price", &PlayerRacingTemplate::price},         {"speed", &PlayerRacingTemplate::speed},
        {"runReward", &PlayerRacingTemplate::runReward}, {"name", &PlayerRacingTemplate::name},
        {"color", &PlayerRacingTemplate::color},
    };
    return columns;
}

}  // namespace game
