#pragma once
// The finished factory cars waiting in the new-car lot, kept under the lot's building name.

#include <string>
#include <vector>

#include "game/core/DataEntityBase.h"

namespace game {

/// One finished factory car: its model.
struct CreateCarData {
    std::string carName;

    bool operator==(const CreateCarData&) const = default;
};
GH_RECORD(CreateCarData, carName);

/// The cars of the new-car parking lot, in slot order.
class CreateCarStorageDataEntity : public DataEntityBase {
  public:
    std::string ToJsonText() const override;

    std::vector<game::CreateCarData> CarData;
};
GH_RECORD(CreateCarStorageDataEntity, id, CarData);

}  // namespace game
