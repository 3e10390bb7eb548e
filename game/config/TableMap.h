#pragma once
// The rows of one content table: found by key, walked in row order.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

/// Rows of type T keyed by their `key`, kept in row order. Rows are shared and read-only: a row handed out
/// stays valid for as long as its holder keeps it, even after the table is read again.
template <class T>
class TableMap {
  public:
    using Ptr = std::shared_ptr<const T>;

    /// The row with exactly this key, or null.
    Ptr Find(std::string_view key) const {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : rows_[it->second];
    }
    /// True when a row has exactly this key.
    bool Contains(std::string_view key) const { return index_.find(key) != index_.end(); }
    /// Number of rows.
    size_t Size() const { return rows_.size(); }
    bool Empty() const { return rows_.empty(); }
    /// Every row in row order.
    const std::vector<Ptr>& Rows() const { return rows_; }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }

    /// Adds a row at the end; false (nothing added) when its key is taken already.
    bool Insert(Ptr row) {
        // The index views the keys of the rows it holds: rows are immutable and outlive their entries.
        const auto [it, added] = index_.emplace(std::string_view(row->key), rows_.size());
        if (!added) return false;
        rows_.push_back(std::move(row));
        return true;
    }
    void Clear() {
        rows_.clear();
        index_.clear();
    }

  private:
    std::vector<Ptr> rows_;
    std::unordered_map<std::string_view, size_t> index_;
};

}  // namespace game
