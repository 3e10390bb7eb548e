#pragma once
// Collects the problems the table checker finds.

#include <cstdio>
#include <string>
#include <string_view>

namespace tables {

/// Problems of one check run, printed as they are found.
class CheckReport {
  public:
    /// Records one problem of `table` (row `key`, empty for the whole table).
    void Error(std::string_view table, std::string_view key, std::string_view message) {
        ++errors_;
        std::string line = "check-tables: " + std::string(table);
        if (!key.empty()) line += " '" + std::string(key) + "'";
        line += ": " + std::string(message);
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    /// Counts a row as checked.
    void Row() { ++rows_; }

    int Errors() const { return errors_; }
    int Rows() const { return rows_; }

  private:
    int errors_ = 0;
    int rows_ = 0;
};

}  // namespace tables
