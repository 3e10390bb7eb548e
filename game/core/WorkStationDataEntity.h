#pragma once
// The cars a service group has taken from its in-lot and not yet handed to its out-lot (driving to a
// workstation or being worked on), kept under the group's key.

#include <vector>

#include "game/core/DataEntityBase.h"
#include "game/core/StorageDataEntity.h"

namespace game {

/// Cars in work: those not yet given the station's status go back to the in-lot on the next start, those
/// that have it on into the out-lot.
class WorkStationDataEntity : public DataEntityBase {
  public:
    std::string ToJsonText() const override;

    /// Taken from the in-lot, status not yet changed.
    std::vector<game::CarData> CarData;
    /// Past the half-way change: the station's status (and sticker) given.
    std::vector<game::CarData> WorkedCarData;
};
GH_RECORD(WorkStationDataEntity, id, CarData, WorkedCarData);

}  // namespace game
