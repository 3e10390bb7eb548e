/*
 * Turns a part storage's record into JSON text, using its concrete type.
 */
#include "game/core/CarPartStorageDataEntity.h"

namespace game {

std::string CarPartStorageDataEntity::ToJsonText() const {
    return engine::ToJson(*this);
}

}  // namespace game
