#pragma once
// The script console's command about part storages, for scripts and developers.
//
// `parts [STORAGE]` prints what a part storage holds, by kind, with its stored count and capacity:
// "= Paint 2, Engine 5, Tire 0 (7/20)". Parts still flying into their slots are counted (their slots are
// taken) and named at the end when there are any: "= Paint 0, Engine 1, Tire 0 (1/20, 1 in flight)".
// STORAGE is a storage's storageName (its record key, "PartDepot"), its object's name, or its parent's name
// ("CrashTruck" for the truck's bed "CrashTruck/CarpartStorage"), tried in that order; a name that matches
// no storage, or several at the first rule that matches, fails and names the storages there are. Without
// STORAGE every storage gets one line, "  KEY: Paint 2, ...".
//
// `parts-add STORAGE KIND [COUNT]` makes COUNT (default 1) parts of KIND (Paint, Engine or Tire) and flies
// them into STORAGE's free slots, as TryCreateAndStoreItem does (fewer when the room is less): "= 2 Engine
// into CrashTruck: Paint 2, Engine 7, Tire 0 (9/20, 2 in flight)". It fails, making nothing, on an unknown
// storage or kind, a COUNT below 1, or a full storage.

#include <string>
#include <vector>

#include "engine/automation/CommandResult.h"

namespace engine {
class CommandContext;
class Console;
class Runtime;
}  // namespace engine

namespace game {

class CarpartStorage;

class PartsCommand {
  public:
    /// Registers `parts` and `parts-add` on `console`.
    static void Register(engine::Console& console);
    static engine::CommandResult Parts(engine::CommandContext& ctx);
    static engine::CommandResult PartsAdd(engine::CommandContext& ctx);
    /// "Paint 2, Engine 5, Tire 0 (7/20)" for `storage`.
    static std::string Summary(CarpartStorage& storage);
    /// The storages `name` names (see above); empty when none.
    static std::vector<CarpartStorage*> Find(const engine::Runtime& runtime, const std::string& name);
};

}  // namespace game
