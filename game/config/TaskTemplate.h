#pragma once
// Content table "TaskTemplate". Tasks: the event each counts, its target, its prerequisite and its reward.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/ConfigFwd.h"
#include "game/config/ConfigTable.h"

namespace game {

/// One row of TaskTemplate. Rows are read-only; see ConfigTable for lookups.
class TaskTemplate : public ConfigTable<TaskTemplate> {
  public:
    static constexpr const char* TableName = "TaskTemplate";
    /// The columns after the key, in field order.
    static std::span<const ConfigColumn<TaskTemplate>> Columns();

    /// Key: the task id.
    std::string key;
    /// Name of the task event kind whose counter the task watches.
    std::string taskName;
    /// The task that must be collected first; "0" for none.
    std::string preTaskId;
    /// Target count.
    int taskNumber = 0;
    /// Coin reward.
    int money = 0;
    /// Car reward (a car name), empty for none.
    std::string carname;
    /// Sticker reward (a sticker name), empty for none.
    std::string stickername;
    /// Diamond reward.
    int Diamond = 0;
    /// The first description (field 8 holds the description keys, joined with ","); null when there is
    /// none or the first key has no text.
    std::shared_ptr<const StringTemplate> desc;
    /// One entry per non-empty description key, in order; null for a key with no text.
    std::vector<std::shared_ptr<const StringTemplate>> descList;

    /// Fills `desc` and `descList` from the description keys of field 8; false, with `problem` naming them,
    /// when a key has no StringTemplate row (its entry is empty).
    static bool ReadDescriptions(TaskTemplate& row, std::string_view keys, std::string& problem);
};

}  // namespace game
