/*
 * Lists the task columns and resolves a task's description keys to StringTemplate rows. Most
 * columns name a member; desc names ReadDescriptions instead, because one field fills both desc
 * and descList.
 */
#include "game/config/TaskTemplate.h"

#include <vector>

#include "game/config/StringTemplate.h"

namespace game {

std::span<const ConfigColumn<TaskTemplate>> TaskTemplate::Columns() {
    static const ConfigColumn<TaskTemplate> columns[] = {
        {"taskName", &TaskTemplate::taskName},     {"preTaskId", &TaskTemplate::preTaskId},
        {"taskNumber", &TaskTemplate::taskNumber}, {"money", &TaskTemplate::money},
        {"carname", &TaskTemplate::carname},       {"stickername", &TaskTemplate::stickername},
        {"Diamond", &TaskTemplate::Diamond},       {"desc", &TaskTemplate::ReadDescriptions},
    };
    return columns;
}

bool TaskTemplate::ReadDescriptions(TaskTemplate& row, std::string_view keys, std::string& problem) {
    row.descList.clear();
    std::vector<std::string_view> pieces;
    // The pieces are views, so the text behind keys has to stay alive until the loop ends.
    ConfigParse::Split(keys, ",", pieces);
    std::string unknown;
    for (std::string_view piece : pieces) {
        if (piece.empty()) continue;
        // A null result is still pushed, so positions keep matching the non-empty keys: "a,,b"
        // with no row for b gives two entries, the second null.
        row.descList.push_back(StringTemplate::Tem(piece));
        if (row.descList.back() == nullptr)
            unknown += (unknown.empty() ? "" : ", ") + ConfigColumn<TaskTemplate>::Quoted(piece);
    }
    // Only the first entry counts: if it is null, desc is null even when later keys were found.
    row.desc = row.descList.empty() ? nullptr : row.descList.front();
    if (unknown.empty()) return true;
    problem = unknown + " is no StringTemplate key; an empty description stands in its place";
    return false;
}

}  // namespace game
