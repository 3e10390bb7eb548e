#pragma once
// What a belt or a factory of the factory line holds, kept under the holder's recordKey so that a quit loses
// none of it: a part belt's part kinds (CarPartName values), or the stages (CreatedCarStatus values) of the
// car bodies on a body belt or in a factory, in order.

#include <string>
#include <vector>

#include "game/core/DataEntityBase.h"

namespace game {

class FactoryLineDataEntity : public DataEntityBase {
  public:
    std::string ToJsonText() const override;

    std::vector<int> Items;
};
GH_RECORD(FactoryLineDataEntity, id, Items);

}  // namespace game
