#pragma once
// Loading the game's JSON records from the preference store.

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/data/JsonRecord.h"
#include "game/core/CoreFwd.h"

namespace game {

/// Reads records stored by DataEntityBase::SaveData; static, main thread only.
class DataManager {
  public:
    /// The record stored under `key` (its `id` is `key`), or a new empty record with an empty `id` when there
    /// is none; callers set the id of a new record and save it.
    /// Text that is not a record of this type (malformed JSON, not an object, a value of another kind) is
    /// logged and kept aside under PrefKeys::CorruptRecord(key) before the empty record is returned, so the
    /// caller's next save cannot destroy it. Fields and list elements of the wrong type are skipped with a
    /// warning; the rest of the record loads.
    template <class T>
    static T LoadData(std::string_view key) {
        static_assert(std::is_base_of_v<DataEntityBase, T>, "records derive from DataEntityBase");
        T record;
        const std::string text = StoredText(key);
        if (text.empty()) return record;
        if (!engine::FromJson(text, record)) {
            KeepCorrupt(key, text);
            return T{};
        }
        AdoptKey(record, key);
        return record;
    }

  private:
    // The text under `key`; a value of another kind is kept aside first and reads as empty.
    static std::string StoredText(std::string_view key);
    static void KeepCorrupt(std::string_view key, const std::string& text);
    static void AdoptKey(DataEntityBase& record, std::string_view key);
};

}  // namespace game
