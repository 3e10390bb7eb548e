#pragma once
// Content table "StringTemplate". Interface texts by key.

#include <span>
#include <string>

#include "game/config/ConfigTable.h"

namespace game {

/// One row of StringTemplate. Rows are read-only; see ConfigTable for lookups.
class StringTemplate : public ConfigTable<StringTemplate> {
  public:
    static constexpr const char* TableName = "StringTemplate";
    /// The columns after the key, in field order.
    static std::span<const ConfigColumn<StringTemplate>> Columns();

    /// Key: the text key.
    std::string key;
    /// The display text.
    std::string text;
};

}  // namespace game
