/*
 * Names the columns that fill a building's unlock row; the key is not among them.
 */
#include "game/config/BuildLevelDataTemplate.h"

namespace game {

std::span<const ConfigColumn<BuildLevelDataTemplate>> BuildLevelDataTemplate::Columns() {
    // Static because the returned span only views this array.
    static const ConfigColumn<BuildLevelDataTemplate> columns[] = {
        {"price", &BuildLevelDataTemplate::price},     {"diamond", &BuildLevelDataTemplate::diamond},
        {"limit", &BuildLevelDataTemplate::limit},     {"NeedWatchAd", &BuildLevelDataTemplate::NeedWatchAd},
        {"iapLock", &BuildLevelDataTemplate::iapLock},
    };
    return columns;
}

}  // namespace game
