#pragma once
// The junkyard cars of one place on the line, kept under that place's key: a lot's parked cars and the cars
// driving into it (under the lot's building name), the player's trailer's cars, the crusher's queue.

#include <string>
#include <vector>

#include "game/core/DataEntityBase.h"

namespace game {

/// One car: its model, its CarStatus value, for a stickered car its sticker, and its base price. A price of 0
/// (as records written before the price was kept have it) means none was kept: a new one is drawn. In a lot,
/// `space` is the number (from 1) of the space the car stands in or drives to, among the lot's usable
/// spaces; 0 (records written before it was kept, and other places) means the first free space.
struct CarData {
    std::string carName;
    int carStatus = 0;
    std::string stickerName;
    int price = 0;
    int space = 0;

    bool operator==(const CarData&) const = default;
};
GH_RECORD(CarData, carName, carStatus, stickerName, price, space);

/// The cars of one place on the line, in its order (a lot's arrival order, seat order, queue order).
class StorageDataEntity : public DataEntityBase {
  public:
    std::string ToJsonText() const override;

    std::vector<game::CarData> CarData;
};
GH_RECORD(StorageDataEntity, id, CarData);

}  // namespace game
