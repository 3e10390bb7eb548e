#pragma once
// The cars parked in a sales lot, kept under the lot's building name.

#include <string>
#include <vector>

#include "game/core/DataEntityBase.h"

namespace game {

/// One parked car: its model, its CarStatus value and, for a stickered car, its sticker.
struct CarData {
    std::string carName;
    int carStatus = 0;
    std::string stickerName;

    bool operator==(const CarData&) const = default;
};
GH_RECORD(CarData, carName, carStatus, stickerName);

/// The cars of a sales parking lot, in slot order.
class StorageDataEntity : public DataEntityBase {
  public:
    std::string ToJsonText() const override;

    std::vector<game::CarData> CarData;
};
GH_RECORD(StorageDataEntity, id, CarData);

}  // namespace game
