#pragma once
// Content table "CarTemplateC": the "C" variant of CarTemplate, with its columns.

#include "game/config/CarTemplate.h"

namespace game {

/// One row of CarTemplateC; read through ConfigVariant, which copies it into a CarTemplate.
class CarTemplateC : public ConfigTable<CarTemplateC, CarTemplate> {
  public:
    static constexpr const char* TableName = "CarTemplateC";
};

}  // namespace game
