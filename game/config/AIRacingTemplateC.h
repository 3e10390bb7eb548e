#pragma once
// Content table "AIRacingTemplateC": the "C" variant of AIRacingTemplate, with its columns.

#include "game/config/AIRacingTemplate.h"

namespace game {

/// One row of AIRacingTemplateC; read through ConfigVariant, which copies it into a AIRacingTemplate.
class AIRacingTemplateC : public ConfigTable<AIRacingTemplateC, AIRacingTemplate> {
  public:
    static constexpr const char* TableName = "AIRacingTemplateC";
};

}  // namespace game
