#pragma once
// One column of a content table: its name, its type and the record field it fills.

#include <charconv>
#include <optional>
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
    /// Reads a Custom column's field into `row`; false, with `problem` set, when part of the field means
    /// nothing (what was made of it is in `problem`).
    using Reader = bool (*)(Row& row, std::string_view field, std::string& problem);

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

    /// Fills the column's member of `row` from `field` (an empty view for a missing field). A field that does
    /// not parse as the column's type reads as 0, 0.0 or false; the call then returns false and says so in
    /// `problem` ("'x' is not an int; it reads as 0").
    bool Read(Row& row, std::string_view field, std::string& problem) const {
        switch (info_.type) {
            case ConfigColumnType::Int: {
                const std::optional<int> value = ConfigParse::TryParseInt(field);
                row.*int_ = value.value_or(0);
                if (!value)
                    problem = Quoted(field) + " is not a whole number that fits an int; it reads as 0";
                return value.has_value();
            }
            case ConfigColumnType::Float: {
                const std::optional<float> value = ConfigParse::TryParseFloat(field);
                row.*float_ = value.value_or(0.0f);
                if (!value) problem = Quoted(field) + " is not a finite float; it reads as 0";
                return value.has_value();
            }
            case ConfigColumnType::Bool: {
                const std::optional<bool> value = ConfigParse::TryParseBool(field);
                row.*bool_ = value.value_or(false);
                if (!value) problem = Quoted(field) + " is neither True nor False; it reads as False";
                return value.has_value();
            }
            case ConfigColumnType::String:
                row.*string_ = std::string(field);
                return true;
            case ConfigColumnType::Custom:
                return custom_(row, field, problem);
        }
        return true;
    }

    /// `field` in quotes for a message, cut short when long.
    static std::string Quoted(std::string_view field) {
        constexpr size_t Limit = 40;
        if (field.size() <= Limit) return "'" + std::string(field) + "'";
        return "'" + std::string(field.substr(0, Limit)) + "...'";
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
