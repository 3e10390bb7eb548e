#pragma once
// The wrecks piled on the crash ground, kept under the storage's name.

#include <string>
#include <vector>

#include "game/core/DataEntityBase.h"

namespace game {

/// One wreck: its car model and colour index.
struct CrashCarData {
    std::string carName;
    int color = 0;

    bool operator==(const CrashCarData&) const = default;
};
GH_RECORD(CrashCarData, carName, color);

/// The wrecks in a crashed-car storage, in order.
class CrashedCarStorageDataEntity : public DataEntityBase {
  public:
    std::string ToJsonText() const override;

    std::vector<CrashCarData> CrashedCarData;
};
GH_RECORD(CrashedCarStorageDataEntity, id, CrashedCarData);

}  // namespace game
