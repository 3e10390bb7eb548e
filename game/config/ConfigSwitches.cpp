/*
 * Constant answers that keep ConfigVariant on the base tables.
 */
#include "game/config/ConfigSwitches.h"

namespace game {

// Checked first: true here would override IsConfigB.
bool ConfigSwitches::IsConfigNew() {
    return false;
}

bool ConfigSwitches::IsConfigB() {
    return false;
}

}  // namespace game
