#pragma once
// Content table "JunkYardTemplateB": the "B" variant of JunkYardTemplate, with its columns.

#include "game/config/JunkYardTemplate.h"

namespace game {

/// One row of JunkYardTemplateB; read through ConfigVariant, which copies it into a JunkYardTemplate.
class JunkYardTemplateB : public ConfigTable<JunkYardTemplateB, JunkYardTemplate> {
  public:
    static constexpr const char* TableName = "JunkYardTemplateB";
};

}  // namespace game
