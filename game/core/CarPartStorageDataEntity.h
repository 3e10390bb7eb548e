#pragma once
// What a part storage (a truck bed, a factory's input) holds, kept under the storage's name.

#include <string>
#include <vector>

#include "game/core/DataEntityBase.h"

namespace game {

/// The parts in a storage, in order, as their CarPartName values.
class CarPartStorageDataEntity : public DataEntityBase {
  public:
    std::string ToJsonText() const override;

    std::vector<int> CarPartData;
};
GH_RECORD(CarPartStorageDataEntity, id, CarPartData);

}  // namespace game
