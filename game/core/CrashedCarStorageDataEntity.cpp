/*
 * Turns the record of piled wrecks into JSON text for callers holding the base type.
 */
#include "game/core/CrashedCarStorageDataEntity.h"

namespace game {

std::string CrashedCarStorageDataEntity::ToJsonText() const {
    return engine::ToJson(*this);
}

}  // namespace game
