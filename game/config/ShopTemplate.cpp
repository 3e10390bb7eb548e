/*
 * Names the purchase pack columns that follow the key; the key, a product id, is left out.
 */
#include "game/config/ShopTemplate.h"

namespace game {

std::span<const ConfigColumn<ShopTemplate>> ShopTemplate::Columns() {
    static const ConfigColumn<ShopTemplate> columns[] = {
        {"id", &ShopTemplate::id},
        {"price", &ShopTemplate::price},
        {"connect", &ShopTemplate::connect},
    };
    return columns;
}

}  // namespace game
