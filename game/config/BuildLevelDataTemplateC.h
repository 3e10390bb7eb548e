#pragma once
// Content table "BuildLevelDataTemplateC": the "C" variant of BuildLevelDataTemplate, with its columns.

#include "game/config/BuildLevelDataTemplate.h"

namespace game {

/// One row of BuildLevelDataTemplateC; read through ConfigVariant, which copies it into a
/// BuildLevelDataTemplate.
class BuildLevelDataTemplateC : public ConfigTable<BuildLevelDataTemplateC, BuildLevelDataTemplate> {
  public:
    static constexpr const char* TableName = "BuildLevelDataTemplateC";
};

}  // namespace game
