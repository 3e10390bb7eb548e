#pragma once
// Content table "BuildLevelDataTemplateB": the "B" variant of BuildLevelDataTemplate, with its columns.

#include "game/config/BuildLevelDataTemplate.h"

namespace game {

/// One row of BuildLevelDataTemplateB; read through ConfigVariant, which copies it into a
/// BuildLevelDataTemplate.
class BuildLevelDataTemplateB : public ConfigTable<BuildLevelDataTemplateB, BuildLevelDataTemplate> {
  public:
    static constexpr const char* TableName = "BuildLevelDataTemplateB";
};

}  // namespace game
