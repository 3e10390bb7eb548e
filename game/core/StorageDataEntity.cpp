/*
 * Serialises id and the car list through the GH_RECORD field list.
 */
#include "game/core/StorageDataEntity.h"

namespace game {

std::string StorageDataEntity::ToJsonText() const {
    return engine::ToJson(*this);
}

}  // namespace game
