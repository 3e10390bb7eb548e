#include "game/config/ConfigRowReport.h"

#include "engine/core/Log.h"

namespace game {
namespace {

// Keys are shown in the log; a runaway key (a row separator lost in a big text) is cut short.
std::string Shown(std::string_view key) {
    constexpr size_t Limit = 40;
    if (key.size() <= Limit) return std::string(key);
    return std::string(key.substr(0, Limit)) + "...";
}

}  // namespace

ConfigRowReport::ConfigRowReport(std::string_view table, size_t columnCount)
    : table_(table), columns_(columnCount) {}

// Only the first malformed row is described; the rest are counted, so a broken text costs no more than a
// clean one.
void ConfigRowReport::Empty(size_t row) {
    if (count_++ > 0) return;
    first_ = "row " + std::to_string(row + 1) + " is empty (skipped)";
}

void ConfigRowReport::Short(size_t row, size_t fields) {
    if (count_++ > 0) return;
    first_ = "row " + std::to_string(row + 1) + " has " + std::to_string(fields) + " of " +
             std::to_string(columns_ + 1) + " fields (the missing ones read as empty)";
}

void ConfigRowReport::Duplicate(size_t row, std::string_view key) {
    if (count_++ > 0) return;
    first_ = "row " + std::to_string(row + 1) + " repeats the key '" + Shown(key) + "' (ignored)";
}

void ConfigRowReport::BadValue(size_t row, std::string_view key, std::string_view column,
                               const std::string& problem) {
    if (badValues_++ >= BadValueLines) return;
    engine::Log::Warning("Table " + table_ + " row " + std::to_string(row + 1) + " (key '" + Shown(key) +
                         "') column " + std::string(column) + ": " + problem);
}

void ConfigRowReport::Flush() {
    if (badValues_ > BadValueLines) {
        engine::Log::Warning("Table " + table_ + ": " + std::to_string(badValues_ - BadValueLines) +
                             " more fields do not parse as their column's type and read as 0 or False");
    }
    badValues_ = 0;
    if (count_ == 0) return;
    engine::Log::Warning("Table " + table_ + ": " + std::to_string(count_) + " malformed row" +
                         (count_ == 1 ? "" : "s") + "; first: " + first_);
    count_ = 0;
    first_.clear();
}

}  // namespace game
