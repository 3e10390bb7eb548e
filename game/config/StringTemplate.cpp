/*
 * Gives the text table its column list: one string, text, beside the key.
 */
#include "game/config/StringTemplate.h"

namespace game {

std::span<const ConfigColumn<StringTemplate>> StringTemplate::Columns() {
    static const ConfigColumn<StringTemplate> columns[] = {
        {"text", &StringTemplate::text},
    };
    return columns;
}

}  // namespace game
