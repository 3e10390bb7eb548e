#pragma once
// Content table "PlayerRacingTemplateB": the "B" variant of PlayerRacingTemplate, with its columns.

#include "game/config/PlayerRacingTemplate.h"

namespace game {

/// One row of PlayerRacingTemplateB; read through ConfigVariant, which copies it into a PlayerRacingTemplate.
class PlayerRacingTemplateB : public ConfigTable<PlayerRacingTemplateB, PlayerRacingTemplate> {
  public:
    static constexpr const char* TableName = "PlayerRacingTemplateB";
};

}  // namespace game
