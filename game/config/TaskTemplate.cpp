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

void TaskTemplate::ReadDescriptions(TaskTemplate& row, std::string_view keys) {
    row.descList.clear();
    std::vector<std::string_view> pieces;
    ConfigParse::Split(keys, ",", pieces);
    for (std::string_view piece : pieces) {
        if (!piece.empty()) row.descList.push_back(StringTemplate::Tem(piece));
    }
    row.desc = row.descList.empty() ? nullptr : row.descList.front();
}

}  // namespace game
