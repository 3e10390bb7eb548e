#include "game/core/DataManager.h"

#include "engine/core/Log.h"
#include "engine/data/PrefStore.h"
#include "engine/data/Prefs.h"
#include "game/core/DataEntityBase.h"
#include "game/core/PrefKeys.h"

namespace game {

std::string DataManager::StoredText(std::string_view key) {
    engine::PrefStore& store = engine::Prefs::Store();
    const auto kind = store.Kind(key);
    if (!kind) return {};
    if (*kind != engine::PrefKind::String) {
        KeepCorrupt(key, store.ValueText(key).value_or(""));
        return {};
    }
    return store.GetString(key);
}

void DataManager::KeepCorrupt(std::string_view key, const std::string& text) {
    const std::string aside = PrefKeys::CorruptRecord(key);
    engine::Log::Error("Record '" + std::string(key) + "' is not readable; its text is kept under '" + aside +
                       "' and the record starts empty");
    engine::Prefs::SetString(aside, text);
}

void DataManager::AdoptKey(DataEntityBase& record, std::string_view key) {
    // A record carrying another id would be written back there, leaving this key stale; one without an id
    // would be taken for a new record and overwritten empty.
    if (record.id != key) {
        engine::Log::Warning("Record '" + std::string(key) + "' carried the id '" + record.id +
                             "'; it stays under '" + std::string(key) + "'");
    }
    record.id = std::string(key);
}

}  // namespace game
