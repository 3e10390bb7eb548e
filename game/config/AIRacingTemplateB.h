#pragma once
// Content table "AIRacingTemplateB": the "B" variant of AIRacingTemplate, with its columns.

#include "game/config/AIRacingTemplate.h"

namespace game {

/// One row of AIRacingTemplateB; read through ConfigVariant, which copies it into a AIRacingTemplate.
class AIRacingTemplateB : public ConfigTable<AIRacingTemplateB, AIRacingTemplate> {
  public:
    static constexpr const char* TableName = "AIRacingTemplateB";
};

}  // namespace game
