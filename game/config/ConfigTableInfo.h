#pragma once
// A content table seen without its record type: what the loader hands texts to and what tools walk.

#include <cstddef>
#include <span>
#include <string>

#include "game/config/ConfigColumn.h"

namespace game {

/// The static operations of one table class, by name.
struct ConfigTableInfo {
    const char* name;
    void (*setSerializeCsv)(std::string csv);
    const std::string& (*serializeCsv)();
    void (*serialize)();
    bool (*isSerialized)();
    size_t (*rowCount)();
    std::span<const ConfigColumnInfo> (*columns)();

    /// The entry for table class T.
    template <class T>
    static constexpr ConfigTableInfo Of() {
        return {T::TableName,     &T::SetSerializeCsv, &T::GetSerializeCsv, &T::Serialize,
                &T::IsSerialized, &T::RowCount,        &T::ColumnInfos};
    }
};

}  // namespace game
