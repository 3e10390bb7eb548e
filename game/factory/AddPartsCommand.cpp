/*
 * Implements a console command that creates car parts in a named storage. Run checks the argument
 * count, the kind and the number before it looks for the storage, so a malformed call ends before
 * the scene is searched.
 */
#include "game/factory/AddPartsCommand.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/automation/CommandContext.h"
#include "engine/automation/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/parts/CarPartName.h"
#include "game/parts/CarpartStorage.h"

namespace game {

namespace {

// Accepts the text only when from_chars consumes all of it: "12" passes, while "12x", "+5", "0"
// and a number too large for int fail.
bool ParseCount(const std::string& text, int& n) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, n);
    return !text.empty() && ec == std::errc() && ptr == end && n >= 1;
}

// Compares with the exact, case-sensitive names from CarPartNameText; None stands for no match.
CarPartName ParseKind(const std::string& text) {
    for (CarPartName kind : {CarPartName::Paint, CarPartName::Engine, CarPartName::Tire}) {
        if (text == CarPartNameText(kind)) return kind;
    }
    return CarPartName::None;
}

}  // namespace

void AddPartsCommand::Register(engine::Console& console) {
    console.Register("add-parts", "STORAGE KIND N", &AddPartsCommand::Run);
}

engine::CommandResult AddPartsCommand::Run(engine::CommandContext& ctx) {
    if (ctx.ArgCount() != 3) return ctx.Usage();
    const std::string& name = ctx.Arg(0);
    const CarPartName kind = ParseKind(ctx.Arg(1));
    if (kind == CarPartName::None)
        return engine::CommandResult::Error("unknown part kind '" + ctx.Arg(1) + "' (Paint, Engine or Tire)");
    int n = 0;
    if (!ParseCount(ctx.Arg(2), n))
        return engine::CommandResult::Error("'" + ctx.Arg(2) + "' is not a whole number from 1");

    CarpartStorage* storage = nullptr;
    for (CarpartStorage* s : ctx.runtime().FindObjectsOfType<CarpartStorage>(true)) {
        // The first storage that matches by either name wins, so with duplicate names the search
        // order decides.
        if (s->storageName == name || s->gameObject().Name() == name) {
            storage = s;
            break;
        }
    }
    if (storage == nullptr) return engine::CommandResult::Error("no part storage named '" + name + "'");
    const int before = storage->GetItemStoredCount();
    // Worked out before storing, because the free room changes with it. With N = 10 and 4 free
    // slots the reply says 4 were stored.
    const int stored = std::min(n, storage->GetEmptySlotCount());
    if (!storage->TryCreateAndStoreItem(kind, storage->transform().Position(), n))
        return engine::CommandResult::Error("'" + name + "' is full (" + std::to_string(before) + ")");
    // A factory may have taken its batch out again at once.
    return engine::CommandResult::Ok("stored " + std::to_string(stored) + " " + CarPartNameText(kind) +
                                     " in '" + name + "', now " +
                                     std::to_string(storage->GetItemStoredCount()));
}

}  // namespace game
