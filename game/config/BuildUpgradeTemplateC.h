#pragma once
// Content table "BuildUpgradeTemplateC": the "C" variant of BuildUpgradeTemplate, with its columns.

#include "game/config/BuildUpgradeTemplate.h"

namespace game {

/// One row of BuildUpgradeTemplateC; read through ConfigVariant, which copies it into a BuildUpgradeTemplate.
class BuildUpgradeTemplateC : public ConfigTable<BuildUpgradeTemplateC, BuildUpgradeTemplate> {
  public:
    static constexpr const char* TableName = "BuildUpgradeTemplateC";
};

}  // namespace game
