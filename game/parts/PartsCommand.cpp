/*
 * Implements two console commands that inspect and fill part storages by name. Both resolve their
 * STORAGE argument through FindOneStorage, which uses Find and turns no match or several into an
 * error text. Looking storages up also initialises them, so the counts reflect their saved
 * records. Replies end in the text built by Summary, and parts-add leaves the making of parts to
 * CarpartStorage::TryCreateAndStoreItem.
 */
#include "game/parts/PartsCommand.h"

#include <exception>
#include <map>
#include <string>

#include "engine/automation/CommandContext.h"
#include "engine/automation/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/parts/CarPartName.h"
#include "game/parts/Carpart.h"
#include "game/parts/CarpartStorage.h"
#include "game/parts/PlaceGrid.h"

namespace game {

namespace {

// Every part storage, inactive ones too. A storage on an object that has not woken yet (the crushing truck
// parked away) has not read its record: it is read here, so the answer is what the storage holds, not 0.
std::vector<CarpartStorage*> AllPartStorages(const engine::Runtime& runtime) {
    std::vector<CarpartStorage*> all = runtime.FindObjectsOfType<CarpartStorage>(true);
    for (CarpartStorage* storage : all)
        storage->InitStorage();
    return all;
}

// Falls back to the object's name, which Find accepts by its second rule, so an unnamed storage is
// still listed under something that can be typed.
std::string StorageKey(const CarpartStorage& storage) {
    return storage.storageName.empty() ? storage.Name() : storage.storageName;
}

// The one storage `name` names, or the error that says why there is none.
CarpartStorage* FindOneStorage(const engine::Runtime& runtime, const std::string& name,
                               engine::CommandResult& error) {
    // When nothing matches, the error lists every storage; when several match, it lists just
    // those. `error` is written only when null is returned.
    const std::vector<CarpartStorage*> found = PartsCommand::Find(runtime, name);
    if (found.size() == 1) return found.front();
    std::string names;
    for (CarpartStorage* s : found.empty() ? AllPartStorages(runtime) : found)
        names += (names.empty() ? "" : ", ") + StorageKey(*s);
    if (found.empty())
        error = engine::CommandResult::Error("unknown part storage '" + name + "'; the storages are " +
                                             (names.empty() ? std::string("none") : names));
    else
        error = engine::CommandResult::Error("'" + name + "' names " + std::to_string(found.size()) +
                                             " part storages: " + names + "; name one by its storageName");
    return nullptr;
}

}  // namespace

void PartsCommand::Register(engine::Console& console) {
    console.Register("parts", "[STORAGE]", &PartsCommand::Parts);
    console.Register("parts-add", "STORAGE KIND [COUNT]", &PartsCommand::PartsAdd);
}

// Counts by slot, so parts in flight are included in their kind and in the stored total; the
// flying number repeats some of them and is not added on top.
std::string PartsCommand::Summary(CarpartStorage& storage) {
    std::map<CarPartName, int> counts;
    for (int i = 0; i < storage.SlotCount(); ++i)
        if (const Carpart* part = storage.ItemAt(i)) ++counts[part->carPartName];
    std::string text;
    for (const CarPartName kind : {CarPartName::Paint, CarPartName::Engine, CarPartName::Tire})
        text += (text.empty() ? "" : ", ") + std::string(CarPartNameText(kind)) + " " +
                std::to_string(counts[kind]);
    text += " (" + std::to_string(storage.GetItemStoredCount()) + "/" +
            std::to_string(storage.GetMaxStorageCapacity());
    int flying = 0;
    for (const CarPartName kind : {CarPartName::Paint, CarPartName::Engine, CarPartName::Tire})
        flying += storage.MovingCount(kind);
    if (flying > 0) text += ", " + std::to_string(flying) + " in flight";
    return text + ")";
}

// Each rule is tried only when the one before found nothing, so a storageName match hides an
// object of the same name. Several matches within one rule are all returned, and the caller
// decides what that means.
std::vector<CarpartStorage*> PartsCommand::Find(const engine::Runtime& runtime, const std::string& name) {
    const std::vector<CarpartStorage*> all = AllPartStorages(runtime);
    std::vector<CarpartStorage*> found;
    for (CarpartStorage* s : all)
        if (s->storageName == name) found.push_back(s);
    if (!found.empty()) return found;
    for (CarpartStorage* s : all)
        if (s->Name() == name) found.push_back(s);
    if (!found.empty()) return found;
    for (CarpartStorage* s : all) {
        const engine::GameObject* parent = s->gameObject().Parent();
        if (parent != nullptr && parent->Name() == name) found.push_back(s);
    }
    return found;
}

engine::CommandResult PartsCommand::Parts(engine::CommandContext& ctx) {
    if (ctx.ArgCount() > 1) return ctx.Usage();
    const engine::Runtime& runtime = ctx.runtime();
    if (ctx.ArgCount() == 0) {
        const std::vector<CarpartStorage*> all = AllPartStorages(runtime);
        std::string text = "= " + std::to_string(all.size()) + (all.size() == 1 ? " storage" : " storages");
        for (CarpartStorage* s : all)
            text += "\n  " + StorageKey(*s) + ": " + Summary(*s);
        return engine::CommandResult::Ok(text);
    }
    // A placeholder that FindOneStorage overwrites when it returns null.
    engine::CommandResult error = engine::CommandResult::Ok();
    CarpartStorage* storage = FindOneStorage(runtime, ctx.Arg(0), error);
    return storage != nullptr ? engine::CommandResult::Ok("= " + Summary(*storage)) : error;
}

engine::CommandResult PartsCommand::PartsAdd(engine::CommandContext& ctx) {
    if (ctx.ArgCount() < 2 || ctx.ArgCount() > 3) return ctx.Usage();
    engine::CommandResult error = engine::CommandResult::Ok();
    CarpartStorage* storage = FindOneStorage(ctx.runtime(), ctx.Arg(0), error);
    if (storage == nullptr) return error;
    // None stays in place when no name matches and is reported below. The comparison is exact, so
    // "tire" is refused.
    CarPartName kind = CarPartName::None;
    for (const CarPartName k : {CarPartName::Paint, CarPartName::Engine, CarPartName::Tire})
        if (ctx.Arg(1) == CarPartNameText(k)) kind = k;
    if (kind == CarPartName::None)
        return engine::CommandResult::Error("'" + ctx.Arg(1) + "' is no part kind (Paint, Engine or Tire)");
    int count = 1;
    if (ctx.ArgCount() == 3) {
        try {
            size_t used = 0;
            count = std::stoi(ctx.Arg(2), &used);
            // stoi stops at the first character that is not part of the number: "3x" gives 3 with
            // one character used out of two, so it is turned into 0 and refused below.
            if (used != ctx.Arg(2).size()) count = 0;
        } catch (const std::exception&) {
            // Text without a number and a number too large for int both throw and end in the same
            // error.
            count = 0;
        }
        if (count < 1) return engine::CommandResult::Error("'" + ctx.Arg(2) + "' is no count of 1 or more");
    }
    // Tested ahead of the call because TryCreateAndStoreItem also returns false for a full
    // storage; after this check, false means that no part could be made.
    if (storage->GetEmptySlotCount() <= 0)
        return engine::CommandResult::Error("the part storage " + StorageKey(*storage) +
                                            " is full: " + Summary(*storage));
    // The reply reports the difference, since fewer parts than asked may fit: a request for 5 at
    // 18 of 20 reports 2.
    const int before = storage->GetItemStoredCount();
    // The parts drop in from a little above the stack.
    const PlaceGrid* grid = storage->Grid();
    const engine::Vec3 from =
        (grid != nullptr ? grid->transform().Position() : storage->transform().Position()) +
        engine::Vec3(0, 3, 0);
    if (!storage->TryCreateAndStoreItem(kind, from, count))
        return engine::CommandResult::Error(std::string("no ") + CarPartNameText(kind) + " could be made");
    return engine::CommandResult::Ok("= " + std::to_string(storage->GetItemStoredCount() - before) + " " +
                                     CarPartNameText(kind) + " into " + StorageKey(*storage) + ": " +
                                     Summary(*storage));
}

}  // namespace game
