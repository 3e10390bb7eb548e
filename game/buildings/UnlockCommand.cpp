/*
 * Turns one console line into store writes and scene calls in a fixed order: the arguments are
 * checked, the status is brought to Builded, then the level is raised. GameData holds the state
 * between these steps and is read again after the unlock, which may itself change the level.
 * Loaded scene components are found by building name and called directly.
 */
#include "game/buildings/UnlockCommand.h"

#include <charconv>
#include <string>
#include <vector>

#include "engine/automation/CommandContext.h"
#include "engine/automation/Console.h"
#include "engine/core/Runtime.h"
#include "game/buildings/BuildingLockStatus.h"
#include "game/buildings/BuildingUpdateStatus.h"
#include "game/config/BuildLevelDataTemplate.h"
#include "game/core/GameData.h"

namespace game {

namespace {

// Succeeds only if from_chars consumes the whole text: "3" gives 3, while "3x" stops early, "" and
// "+3" hold no number it accepts, and an overflowing value sets ec. "-1" parses, so the caller has
// to check the range.
bool ParseLevel(const std::string& text, int& level) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, level);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// The loaded scenes' components of the building `name`. One that has not woken yet (or a building outside the
// loaded scenes) reads the store when it does.
template <typename T>
std::vector<T*> SceneParts(const engine::Runtime& runtime, const std::string& name) {
    std::vector<T*> found;
    for (T* part : runtime.FindObjectsOfType<T>(true)) {
        if (part->buildingNameStr == name) found.push_back(part);
    }
    return found;
}

}  // namespace

void UnlockCommand::Register(engine::Console& console) {
    console.Register("unlock", "BUILDING [LEVEL]", &UnlockCommand::Run);
}

engine::CommandResult UnlockCommand::Run(engine::CommandContext& ctx) {
    if (ctx.ArgCount() < 1 || ctx.ArgCount() > 2) return ctx.Usage();
    const std::string& name = ctx.Arg(0);
    if (!BuildLevelDataTemplate::Tem(name))
        return engine::CommandResult::Error("unknown building '" + name +
                                            "': no row in BuildLevelDataTemplate");

    const int stored = GameData::GetBuildingLevelData(name);
    int level = 0;
    if (ctx.ArgCount() == 2) {
        const int top = GameData::TopBuildingLevel(name);
        if (!ParseLevel(ctx.Arg(1), level) || level < 1 || level > top)
            return engine::CommandResult::Error("level '" + ctx.Arg(1) + "' of '" + name +
                                                "' is not a whole number from 1 to " + std::to_string(top));
        // An equal level passes, so repeating a command ends in the "already" answer and not in an
        // error.
        if (level < stored)
            return engine::CommandResult::Error("'" + name + "' is at level " + std::to_string(stored) +
                                                " already; levels never go down");
    }

    bool changed = false;
    if (GameData::GetBuildingData(name) != BuildingStatus::Builded) {
        changed = true;
        for (BuildingLockStatus* lock : SceneParts<BuildingLockStatus>(ctx.runtime(), name))
            lock->UnlockNow();
        // Still not built when no loaded lock component brought the store there, for instance when
        // none was found. The status is then written here and the event raised here.
        if (GameData::GetBuildingData(name) != BuildingStatus::Builded) {
            GameData::SetBuildingData(name, BuildingStatus::Builded, true);
            GameData::OnBuildingStatusChange.Raise();
        }
    }

    // The unlock may have taken free levels on its own.
    const int before = GameData::GetBuildingLevelData(name);
    if (level > before) {
        changed = true;
        // With before = 1 and level = 4 this stores 2, 3 and 4, so no level in between is jumped
        // over.
        for (int l = before + 1; l <= level; ++l)
            GameData::SetBuildingLevelData(name, l);
        GameData::SetBuildingUsedMoney(name, 0);
        for (BuildingUpdateStatus* upgrade : SceneParts<BuildingUpdateStatus>(ctx.runtime(), name))
            upgrade->LevelsTaken(before);
        GameData::OnBuildingStatusChange.Raise();
    }

    const std::string state = name + " built, level " + std::to_string(GameData::GetBuildingLevelData(name));
    // The substr cuts the name off the front of state, so "X built, level 3" is answered as "= X
    // already built, level 3".
    return engine::CommandResult::Ok(changed ? "= " + state
                                             : "= " + name + " already" + state.substr(name.size()));
}

}  // namespace game
