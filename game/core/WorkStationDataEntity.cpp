/*
 * Serialises id and both car lists through the GH_RECORD field list.
 */
#include "game/core/WorkStationDataEntity.h"

namespace game {

std::string WorkStationDataEntity::ToJsonText() const {
    return engine::ToJson(*this);
}

}  // namespace game
