#pragma once
// Content table "BuildUpgradeTemplateB": the "B" variant of BuildUpgradeTemplate, with its columns.

#include "game/config/BuildUpgradeTemplate.h"

namespace game {

/// One row of BuildUpgradeTemplateB; read through ConfigVariant, which copies it into a BuildUpgradeTemplate.
class BuildUpgradeTemplateB : public ConfigTable<BuildUpgradeTemplateB, BuildUpgradeTemplate> {
  public:
    static constexpr const char* TableName = "BuildUpgradeTemplateB";
};

}  // namespace game
