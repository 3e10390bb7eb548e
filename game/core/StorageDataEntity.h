#pragma once
// The junkyard cars of one place on the line, kept under that place's key: a lot's parked cars and the cars
// driving into it (under the lot's building name), the player's trailer's cars, the crusher's queue.

#include <string>
#include <vector>

#include "game/core/DataEntityBase.h"

namespace game {

/// One car: its model, its CarStatus value, for a stickered car its sticker, and its base price. A price of 0
/// (as records written before the price was kept have it) means none was kept: a new one is drawn.
struct CarData {
    std::string carName;
    int carStatus = 0;
    std::string stickerName;
    int price = 0;

    bool operator==(const CarData&) const = default;
};
GH_RECORD(CarData, carName, carStatus, stickerName, price);

/// The cars of one place on the line, in its order (a lot's arrival order, seat order, queue order).
class StorageDataEntity : public DataEntityBase {
  public:
    std::string ToJsonText() const override;

    std::vector<game::CarData> CarData;
};
GH_RECORD(StorageDataEntity, id, CarData);

}  // namespace game
