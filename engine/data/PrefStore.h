#pragma once
// The preference store: typed key-value pairs kept in memory and written to a SQLite database once per frame.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The kind of value a preference key holds; a key has exactly one kind at a time.
enum class PrefKind { Int = 0, Float = 1, String = 2 };

/// Name of a kind as the automation console prints it ("int", "float", "string").
const char* ToString(PrefKind kind);

/// Key-value preferences over one SQLite database file (WAL, synchronous NORMAL), one instance per open
/// database.
///
/// Kinds: a key has one kind. Reading it as another kind gives the caller's default; setting it with another
/// kind replaces both kind and value.
///
/// Durability: every value is loaded at open and reads never touch SQLite. Writes change the cache at once
/// and are written by Commit() in one transaction, so a crash loses at most the changes since the last
/// Commit() and never tears a record. A failed commit keeps the changes and retries them at the next
/// Commit(). Automatic checkpoints are off: a background thread with its own connection checkpoints the WAL
/// (PASSIVE) once it passes a threshold, and Checkpoint() empties it at pause and exit, so no Commit() waits
/// on a checkpoint. The one sync left on the frame: the first commit after a completed checkpoint, which
/// starts the WAL over, syncs the WAL header (SQLite needs it so that power loss cannot corrupt the file).
/// Frames that write back to back leave the checkpoints no gap to finish in; the WAL then grows until a
/// frame without writes or Checkpoint().
///
/// Start-up: a file that is not a usable preference database is renamed `<path>.corrupt-<N>` (with its -wal
/// and -shm files) and a clean one is started; when no file can be used the store keeps its values in memory
/// only. Neither throws: both are logged.
///
/// Threads: use a store from one thread (the main loop); only its own checkpoint thread runs beside it.
class PrefStore {
  public:
    /* OPENING */

    /// Opens or creates the database at `path` (parent folders are created). Never null, never throws: an
    /// unusable file is moved aside, and an unwritable location gives an in-memory store (see IsInMemory()).
    static std::unique_ptr<PrefStore> Open(const std::string& path);
    /// A store without a file: values live until it is destroyed.
    static std::unique_ptr<PrefStore> OpenInMemory();

    /// Commits, stops the checkpoint thread, checkpoints and closes. Detaches itself from Prefs if it is
    /// current.
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    /* VALUES */

    /// Sets `key` to an int, replacing any value of another kind.
    void SetInt(std::string_view key, int value);
    /// The int at `key`, or `defaultValue` when absent or of another kind.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// Sets `key` to a float, replacing any value of another kind. NaN and infinities are kept.
    void SetFloat(std::string_view key, float value);
    /// The float at `key`, or `defaultValue` when absent or of another kind.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    /// Sets `key` to a string (any bytes, including NUL), replacing any value of another kind.
    void SetString(std::string_view key, std::string_view value);
    /// The string at `key`, or `defaultValue` when absent or of another kind.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    /// True when `key` holds a value of any kind.
    bool HasKey(std::string_view key) const;
    /// Removes `key`; nothing happens when it is absent.
    void DeleteKey(std::string_view key);
    /// Removes every key.
    void DeleteAll();

    /// The kind `key` holds, or none when absent.
    std::optional<PrefKind> Kind(std::string_view key) const;
    /// Every key, sorted by byte value.
    std::vector<std::string> Keys() const;
    /// The value of `key` as text (ints in decimal, floats in the shortest form that reads back exactly), or
    /// none.
    std::optional<std::string> ValueText(std::string_view key) const;

    /* PERSISTENCE */

    /// Writes the changes since the last successful commit in one transaction. False (and logged once per run
    /// of failures) when the database refuses them; the changes stay pending and are retried by the next
    /// call. Called once at the end of each frame. An in-memory store has nothing to write and returns true.
    bool Commit();
    /// Commits now (game code's explicit save).
    bool Save();
    /// Commits, then copies the whole WAL into the database and truncates it; blocks, for pause and exit
    /// only.
    bool Checkpoint();
    /// WAL size in pages (of the database's page size) past which a commit wakes the checkpoint thread.
    void SetCheckpointThreshold(int pages);

    /* STATE */

    /// True when the store has no database file (fallback or OpenInMemory()).
    bool IsInMemory() const { return db_ == nullptr; }
    /// The database file in use; empty for an in-memory store.
    const std::string& Path() const { return path_; }
    /// Number of keys changed since the last successful commit (a DeleteAll counts as one more).
    size_t PendingChanges() const { return dirty_.size() + (clearAll_ ? 1 : 0); }
    /// Number of background checkpoints that copied WAL pages into the database.
    std::uint64_t BackgroundCheckpoints() const;

  private:
    using Value = std::variant<int, float, std::string>;  // Index matches PrefKind.
    struct Entry {
        Value value;
        bool present = true;  // False: deleted, kept until the deletion is committed.
        bool dirty = false;   // Listed in dirty_.
    };
    // Ordered, not hashed: a hash table's rehash of a large store would stall the frame that adds one key.
    using Map = std::map<std::string, Entry, std::less<>>;
    struct Checkpointer;
    enum class OpenResult { Ok, Unusable, Unavailable };

    PrefStore() = default;
    OpenResult OpenFile(const std::string& path, std::string* reason);
    OpenResult Load(std::string* reason);
    void StartCheckpointer();
    void Close();
    void Set(std::string_view key, Value value);
    void MarkDirty(Map::value_type& item);
    const Value* Find(std::string_view key) const;
    bool WriteChanges(std::string* error);

    std::string path_;
    sqlite3* db_ = nullptr;  // The frame's connection; null for an in-memory store.
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    std::unique_ptr<Checkpointer> checkpointer_;

    Map values_;
    // Elements of values_ changed since the last commit; map nodes stay put while others come and go.
    std::vector<Map::value_type*> dirty_;
    bool clearAll_ = false;  // DeleteAll() not yet committed.
    int failedCommits_ = 0;  // Consecutive failures; only the first of a run is logged.
};

}  // namespace engine
