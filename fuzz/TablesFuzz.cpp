// Any text through every table: each table class parses it, and its lookups must agree with what it parsed.
// A byte 0x01 splits the input: the text before it becomes the string table (which task descriptions look
// up), the text after it every other table.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/config/BuildUpgradeTemplate.h"
#include "game/config/CarTemplate.h"
#include "game/config/ConfigManager.h"
#include "game/config/ConfigTableInfo.h"
#include "game/config/ConfigVariant.h"
#include "game/config/StickerTemplate.h"
#include "game/config/StringTemplate.h"
#include "game/config/TaskTemplateC.h"

namespace {

// The trap ends the process in every build, with or without NDEBUG, which is how the fuzzer learns
// that an input broke a rule.
void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// Compares the lookups of one table with its own rows, so the table must have been parsed first.
template <class T>
void CheckLookups() {
    const auto& all = T::Dic();
    Check(T::Lis().size() == all.Size());
    size_t looked = 0;
    for (const auto& row : all) {
        Check(T::Tem(row->key) == row);
        // A key is a prefix of itself, so the list cannot be empty. Its first row may be another
        // one, since "Car10" also starts with "Car1", and so only the start of the key is
        // compared.
        const auto withPrefix = T::Lis(row->key);
        Check(!withPrefix.empty() && withPrefix.front()->key.compare(0, row->key.size(), row->key) == 0);
        // Eight rows bound the work per input, however many rows the text yields.
        if (++looked == 8) break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        engine::Log::SetEcho(false);
        game::ConfigManager::SetTextSource([](const std::string&) { return std::string(); });
        game::ConfigManager::Reset();
        return true;
    }();
    (void)ready;
    engine::Log::ClearCapture();

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Only the first 0x01 splits: "a", 0x01, "b" gives "a" to the string table and "b" to the
    // others. Without one, both sides get the whole input.
    const size_t split = input.find('\x01');
    const std::string strings(split == std::string_view::npos ? input : input.substr(0, split));
    const std::string others(split == std::string_view::npos ? input : input.substr(split + 1));
    for (const game::ConfigTableInfo& table : game::ConfigManager::Tables()) {
        table.setSerializeCsv(std::string_view(table.name) == game::StringTemplate::TableName ? strings
                                                                                              : others);
    }
    // A second pass, because parsing tasks looks up strings: every table must hold its new text
    // before the first one is parsed.
    for (const game::ConfigTableInfo& table : game::ConfigManager::Tables()) {
        table.serialize();
        Check(table.isSerialized());
    }

    CheckLookups<game::CarTemplate>();
    CheckLookups<game::StringTemplate>();
    CheckLookups<game::TaskTemplate>();
    // desc must be the first entry of descList, or null when the list is empty. Null entries are
    // allowed, but a present one must be the very row the string table returns for its key.
    for (const auto& task : game::TaskTemplate::Lis()) {
        Check(task->desc == (task->descList.empty() ? nullptr : task->descList.front()));
        for (const auto& desc : task->descList)
            Check(!desc || game::StringTemplate::Tem(desc->key) == desc);
    }
    // The results are ignored: these calls only have to return, whether or not the input holds
    // such rows.
    game::BuildUpgradeTemplate::Tem("JunkYard1", 3);
    game::StickerTemplate::Lis(1);
    const auto copies = game::ConfigVariant::Lis<game::TaskTemplate, game::NoVariant, game::TaskTemplateC>();
    Check(copies.size() == game::TaskTemplate::RowCount());
    return 0;
}
