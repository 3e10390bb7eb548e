#pragma once
// Content table "TaskTemplateC": the "C" variant of TaskTemplate, with its columns.

#include "game/config/TaskTemplate.h"

namespace game {

/// One row of TaskTemplateC; read through ConfigVariant, which copies it into a TaskTemplate.
class TaskTemplateC : public ConfigTable<TaskTemplateC, TaskTemplate> {
  public:
    static constexpr const char* TableName = "TaskTemplateC";
};

}  // namespace game
