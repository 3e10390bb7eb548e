#pragma once
// Content table "CarTemplateB": the "B" variant of CarTemplate, with its columns.

#include "game/config/CarTemplate.h"

namespace game {

/// One row of CarTemplateB; read through ConfigVariant, which copies it into a CarTemplate.
class CarTemplateB : public ConfigTable<CarTemplateB, CarTemplate> {
  public:
    static constexpr const char* TableName = "CarTemplateB";
};

}  // namespace game
