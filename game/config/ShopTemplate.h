#pragma once
// Content table "ShopTemplate". The purchase packs.

#include <span>
#include <string>

#include "game/config/ConfigTable.h"

namespace game {

/// One row of ShopTemplate. Rows are read-only; see ConfigTable for lookups.
class ShopTemplate : public ConfigTable<ShopTemplate> {
  public:
    static constexpr const char* TableName = "ShopTemplate";
    /// The columns after the key, in field order.
    static std::span<const ConfigColumn<ShopTemplate>> Columns();

    /// Key: the store product id.
    std::string key;
    /// Short id that `connect` lists name.
    std::string id;
    /// List price in dollars, shown until the store's own price is known.
    float price = 0.0f;
    /// Short ids of packs that contain this one, joined with ",".
    std::string connect;
};

}  // namespace game
