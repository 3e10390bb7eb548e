#pragma once
// The finished factory cars waiting in the factory-car shop's lot, kept under the lot's record key.

#include <string>
#include <vector>

#include "game/core/DataEntityBase.h"

namespace game {

/// One finished factory car: its model, the number (from 1) of the space it stands in or drives to among the
/// lot's usable spaces (0, in records written before it was kept, means the first free space), and its price
/// in diamonds (0, in older records, means a price drawn anew).
struct CreateCarData {
    std::string carName;
    int space = 0;
    int price = 0;

    bool operator==(const CreateCarData&) const = default;
};
GH_RECORD(CreateCarData, carName, space, price);

/// The cars of the factory-car lot, in arrival order.
class CreateCarStorageDataEntity : public DataEntityBase {
  public:
    std::string ToJsonText() const override;

    std::vector<game::CreateCarData> CarData;
};
GH_RECORD(CreateCarStorageDataEntity, id, CarData);

}  // namespace game
