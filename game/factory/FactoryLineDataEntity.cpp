/*
 * Writes the record as JSON text through the engine's generic serializer.
 */
#include "game/factory/FactoryLineDataEntity.h"

namespace game {

std::string FactoryLineDataEntity::ToJsonText() const {
    return engine::ToJson(*this);
}

}  // namespace game
