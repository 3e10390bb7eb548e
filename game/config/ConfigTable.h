#pragma once
// The machinery every content table class shares.
//
// A table class is its own row record. It derives from ConfigTable<Self>, holds `std::string key` and then
// its columns, names its table (`static constexpr const char* TableName`) and lists its columns once:
//
//     class WashBuildingTemplate : public ConfigTable<WashBuildingTemplate> {
//       public:
//         static constexpr const char* TableName = "WashBuildingTemplate";
//         static std::span<const ConfigColumn<WashBuildingTemplate>> Columns();
//         std::string key;
//         float speedRatio = 0.0f;
//     };
//
// A variant table ("B", "C") has exactly its base's columns: it derives from ConfigTable<Variant, Base>,
// which makes it a Base and reads Base's columns; ConfigVariant copies a variant row into a plain Base
// record.
//
// Reading: the first lookup in any table makes ConfigManager hand every table its text; each table is then
// parsed on its own first lookup and again after its text is set anew. Rows split on "%-%", fields on "%^%"
// (ConfigParse). Field 0 is the key, field k is column k; further fields are ignored. Malformed rows are kept
// as far as they go and reported in one warning per table read: an empty row is skipped, missing fields read
// as empty (0, false, ""), and a row whose key is taken already is ignored (the first row with a key wins, so
// Tem and Lis always agree). A field that does not parse as its column's type reads as 0 or false, with a
// warning naming the table, the row and the column (ConfigRowReport). Main thread only.

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/config/ConfigColumn.h"
#include "game/config/ConfigKey.h"
#include "game/config/ConfigManager.h"
#include "game/config/ConfigParse.h"
#include "game/config/ConfigRowReport.h"
#include "game/config/TableMap.h"

namespace game {

/// Empty base of every base table record.
class ConfigTableRoot {};

/// Static table operations for table class Self whose columns are those of Row (Self itself for a base
/// table).
template <class Self, class Row = Self>
class ConfigTable : public std::conditional_t<std::is_same_v<Self, Row>, ConfigTableRoot, Row> {
  public:
    using Ptr = std::shared_ptr<const Self>;

    /// Sets the table text; the table is parsed again on its next use.
    static void SetSerializeCsv(std::string csv) {
        State& s = Get();
        s.csv = std::move(csv);
        s.initialized = false;
    }
    /// The table text as last set.
    static const std::string& GetSerializeCsv() { return Get().csv; }
    /// True when the current text has been parsed.
    static bool IsSerialized() { return Get().initialized; }

    /// Makes sure the texts are handed out and parses this table's text unless it is parsed already.
    static void Serialize() {
        static_assert(std::is_same_v<Self, Row> || std::string_view(Self::TableName) != Row::TableName,
                      "a variant table needs its own TableName");
        ConfigManager::Initialize();
        State& s = Get();
        if (s.initialized) return;
        // Set before parsing: a column reader may look up another table, which must not parse this one again.
        s.initialized = true;
        s.data = Parse(s.csv);
    }

    /// The row whose key is the parts joined with ":" (one part: its text alone), or null.
    template <ConfigKeyPart... Keys>
    static Ptr Tem(const Keys&... keys) {
        static_assert(sizeof...(Keys) >= 1, "Tem needs a key");
        Serialize();
        if constexpr (sizeof...(Keys) == 1 && (std::is_convertible_v<const Keys&, std::string_view> && ...)) {
            return Get().data.Find(std::string_view(keys...));
        } else {
            return Get().data.Find(ConfigKey::Join(keys...));
        }
    }

    /// In row order, every row whose key followed by ":" starts with each part followed by ":" (no parts: all
    /// rows). Lis("A") gives the rows "A" and "A:1", not "AB".
    template <ConfigKeyPart... Keys>
    static std::vector<Ptr> Lis(const Keys&... keys) {
        Serialize();
        const std::string prefix = ConfigKey::Prefix(keys...);
        std::vector<Ptr> found;
        for (const Ptr& row : Get().data) {
            if (ConfigKey::MatchesPrefix(row->key, prefix)) found.push_back(row);
        }
        return found;
    }

    /// Every row by key, in row order.
    static const TableMap<Self>& Dic() {
        Serialize();
        return Get().data;
    }

    /// Number of rows (parses the table when needed).
    static size_t RowCount() { return Dic().Size(); }

    /// The columns' names and types, in field order after the key.
    static std::span<const ConfigColumnInfo> ColumnInfos() {
        static const std::vector<ConfigColumnInfo> infos = [] {
            std::vector<ConfigColumnInfo> list;
            for (const ConfigColumn<Row>& column : Row::Columns())
                list.push_back(column.Info());
            return list;
        }();
        return infos;
    }

  private:
    struct State {
        TableMap<Self> data;
        std::string csv;
        bool initialized = false;
    };

    static State& Get() {
        static State state;
        return state;
    }

    static TableMap<Self> Parse(std::string csv) {
        const std::span<const ConfigColumn<Row>> columns = Row::Columns();
        ConfigRowReport report(Self::TableName, columns.size());
        TableMap<Self> data;
        // A missing text reads as no rows rather than one empty row.
        if (csv.empty()) return data;
        std::vector<std::string_view> rows;
        std::vector<std::string_view> fields;
        std::string problem;
        ConfigParse::Split(csv, ConfigParse::RowSeparator, rows);
        for (size_t r = 0; r < rows.size(); ++r) {
            if (rows[r].empty()) {
                report.Empty(r);
                continue;
            }
            ConfigParse::Split(rows[r], ConfigParse::FieldSeparator, fields);
            auto record = std::make_shared<Self>();
            record->key = std::string(fields[0]);
            if (fields.size() < columns.size() + 1) report.Short(r, fields.size());
            for (size_t c = 0; c < columns.size(); ++c) {
                // A missing field is the short row's fault, reported above; it reads as empty quietly.
                const bool present = c + 1 < fields.size();
                if (!columns[c].Read(*record, present ? fields[c + 1] : std::string_view(), problem) &&
                    present) {
                    report.BadValue(r, fields[0], columns[c].Info().name, problem);
                }
            }
            if (!data.Insert(std::move(record))) report.Duplicate(r, fields[0]);
        }
        report.Flush();
        return data;
    }
};

}  // namespace game
