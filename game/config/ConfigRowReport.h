#pragma once
// Collects the malformed rows of one table read and logs them as a single warning.

#include <cstddef>
#include <string>
#include <string_view>

namespace game {

/// Counts the malformed rows met while a table is read; `Flush` logs one warning for the whole table. Fields
/// that do not parse get a warning line each, up to BadValueLines per table read; `Flush` counts the rest.
class ConfigRowReport {
  public:
    /// Warning lines of single fields per table read; a table broken throughout must not flood the log.
    static constexpr size_t BadValueLines = 10;

    ConfigRowReport(std::string_view table, size_t columnCount);

    /// Row `row` (0-based) is empty; it is skipped.
    void Empty(size_t row);
    /// Row `row` has only `fields` fields; the missing ones read as empty.
    void Short(size_t row, size_t fields);
    /// Row `row` repeats `key`; it is ignored and the first row with the key stays.
    void Duplicate(size_t row, std::string_view key);

    /// Field `column` of row `row` (0-based, key `key`) does not parse as the column's type; logs
    /// "Table <name> row <n> (key '<key>') column <column>: <problem>".
    void BadValue(size_t row, std::string_view key, std::string_view column, const std::string& problem);

    /// Number of malformed rows noted so far.
    size_t Count() const { return count_; }
    /// Logs "Table <name>: <n> malformed row(s); first: ..." once when any row was malformed, and the number
    /// of bad fields beyond BadValueLines.
    void Flush();

  private:
    std::string table_;
    size_t columns_;
    size_t count_ = 0;
    std::string first_;
    size_t badValues_ = 0;
};

}  // namespace game
