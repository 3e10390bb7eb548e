#pragma once
// Content table "PlayerRacingTemplateC": the "C" variant of PlayerRacingTemplate, with its columns.

#include "game/config/PlayerRacingTemplate.h"

namespace game {

/// One row of PlayerRacingTemplateC; read through ConfigVariant, which copies it into a PlayerRacingTemplate.
class PlayerRacingTemplateC : public ConfigTable<PlayerRacingTemplateC, PlayerRacingTemplate> {
  public:
    static constexpr const char* TableName = "PlayerRacingTemplateC";
};

}  // namespace game
