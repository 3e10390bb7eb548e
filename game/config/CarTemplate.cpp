/*
 * Ties the catalogue columns to their members; a number or flag that fails to parse reads as 0 or
 * false.
 */
#include "game/config/CarTemplate.h"

namespace game {

std::span<const ConfigColumn<CarTemplate>> CarTemplate::Columns() {
    static const ConfigColumn<CarTemplate> columns[] = {
        {"classno", &CarTemplate::classno},
        {"price", &CarTemplate::price},
        {"isTaskLock", &CarTemplate::isTaskLock},
        {"taskNo", &CarTemplate::taskNo},
    };
    return columns;
}

}  // namespace game
