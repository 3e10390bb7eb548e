/*
 * Turns the lot's record, car list included, into JSON text.
 */
#include "game/core/CreateCarStorageDataEntity.h"

namespace game {

std::string CreateCarStorageDataEntity::ToJsonText() const {
    return engine::ToJson(*this);
}

}  // namespace game
