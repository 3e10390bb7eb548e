#pragma once
// One column of a content table: its name, its type and the record field it fills.

#include <charconv>
#include <string>
#include <string_view>

#include "game/config/ConfigParse.h"

namespace game {

/// How a column's field is read. `Custom` columns are read by a function of the table.
enum class ConfigColumnType { Int, Float, Bool, String, Custom };

/// A column's name and type, without the record type (what tools list and check).
struct ConfigColumnInfo {
    const char* name;
    ConfigColumnType type;
};

/// Column of the record type Row: reads one field of a row into its member of Row.
template <class Row>
class ConfigColumn {
  public:
    using Reader = void (*)(Row& row, std::string_view field);

    constexpr ConfigColumn(const char* name, int Row::*member)
        : info_{name, ConfigColumnType::Int}, int_(member) {}
    constexpr ConfigColumn(const char* name, float Row::*member)
        : info_{name, ConfigColumnType::Float}, float_(member) {}
    constexpr ConfigColumn(const char* name, bool Row::*member)
        : info_{name, ConfigColumnType::Bool}, bool_(member) {}
    constexpr ConfigColumn(const char* name, std::string Row::*member)
        : info_{name, ConfigColumnType::String}, string_(member) {}
    constexpr ConfigColumn(const char* name, Reader reader)
        : info_{name, ConfigColumnType::Custom}, custom_(reader) {}

    const ConfigColumnInfo& Info() const { return info_; }

    /// Fills the column's member of `row` from `field` (an empty view for a missing field).
    void Read(Row& row, std::string_view field) const {
        switch (info_.type) {
            case ConfigColumnType::Int:
                row.*int_ = ConfigParse::ParseInt(field);
                break;
            case ConfigColumnType::Float:
                row.*float_ = ConfigParse::ParseFloat(field);
                break;
            case ConfigColumnType::Bool:
                row.*bool_ = ConfigParse::ParseBool(field);
                break;
            case ConfigColumnType::String:
                row.*string_ = std::string(field);
                break;
            case ConfigColumnType::Custom:
                custom_(row, field);
                break;
        }
    }

    /// The column's member of `row` as field text that reads back to the same value ("" for a Custom column).
    std::string Write(const Row& row) const {
        char buffer[32];
        switch (info_.type) {
            case ConfigColumnType::Int: {
                const auto end = std::to_chars(buffer, buffer + sizeof buffer, row.*int_).ptr;
                return std::string(buffer, end);
            }
            case ConfigColumnType::Float: {
                const auto end = std::to_chars(buffer, buffer + sizeof buffer, row.*float_).ptr;
                return std::string(buffer, end);
            }
            case ConfigColumnType::Bool:
                return row.*bool_ ? "True" : "False";
            case ConfigColumnType::String:
                return row.*string_;
            case ConfigColumnType::Custom:
                break;
        }
        return {};
    }

  private:
    ConfigColumnInfo info_;
    int Row::*int_ = nullptr;
    float Row::*float_ = nullptr;
    bool Row::*bool_ = nullptr;
    std::string Row::*string_ = nullptr;
    Reader custom_ = nullptr;
};

}  // namespace game
