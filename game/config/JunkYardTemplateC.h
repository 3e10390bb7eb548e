#pragma once
// Content table "JunkYardTemplateC": the "C" variant of JunkYardTemplate, with its columns.

#include "game/config/JunkYardTemplate.h"

namespace game {

/// One row of JunkYardTemplateC; read through ConfigVariant, which copies it into a JunkYardTemplate.
class JunkYardTemplateC : public ConfigTable<JunkYardTemplateC, JunkYardTemplate> {
  public:
    static constexpr const char* TableName = "JunkYardTemplateC";
};

}  // namespace game
