/*
 * Pairs the truck's price, capacity, speed and model path with their columns; the perfab member
 * goes with a column of the same spelling.
 */
#include "game/config/TruckLevelDataTemplate.h"

namespace game {

std::span<const ConfigColumn<TruckLevelDataTemplate>> TruckLevelDataTemplate::Columns() {
    static const ConfigColumn<TruckLevelDataTemplate> columns[] = {
        {"price", &TruckLevelDataTemplate::price},
        {"capacity", &TruckLevelDataTemplate::capacity},
        {"speed", &TruckLevelDataTemplate::speed},
        {"perfab", &TruckLevelDataTemplate::perfab},
    };
    return columns;
}

}  // namespace game
