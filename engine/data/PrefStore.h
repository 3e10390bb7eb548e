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
/// Versions: the database records the layout it was written in as `PRAGMA user_version` (PrefSchema::Version;
/// 0 is a file nothing was ever written to). An older layout is migrated at open; a higher number means a
/// newer version of the game wrote the file, and this build never writes to it.
///
/// Start-up, each case logged and none throwing:
/// - a file that can be read but not written (the file or its folder is read-only) or that a newer version
///   wrote is opened read-only: its values load, writes stay in memory, Commit() reports false while any are
///   pending, and the file, its -wal and -shm are left exactly as found (SaveProblem() says why);
/// - an empty (zero-byte) file holds no progress: that is logged, and a new store starts in it;
/// - a file that is not a usable preference database is renamed `<path>.corrupt-<N>` (with its -wal and -shm
///   files) and a clean one is started; this is the only case that moves a file;
/// - when no file can be used at all the store keeps its values in memory only, and says so in SaveProblem().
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
    /// Opens the database at `path` for reading only, the way Open() does when the file cannot be written:
    /// the values load and nothing on disk is changed, created or moved. A missing or unreadable file gives
    /// an empty store. For tools and tests that must not touch a data folder.
    static std::unique_ptr<PrefStore> OpenReadOnly(const std::string& path);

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
    /// call. Called once at the end of each frame. A store made with OpenInMemory() has nothing to write and
    /// returns true; a store whose file cannot be written (SaveProblem()) keeps its changes in memory and
    /// returns false while any are pending, so no write is ever reported as saved.
    bool Commit();
    /// Commits now (game code's explicit save).
    bool Save();
    /// Commits, then copies the whole WAL into the database and truncates it; blocks, for pause and exit
    /// only.
    bool Checkpoint();
    /// WAL size in pages (of the database's page size) past which a commit wakes the checkpoint thread.
    void SetCheckpointThreshold(int pages);

    /* STATE */

    /// True when no database file backs the values (the fallback, or OpenInMemory()).
    bool IsInMemory() const { return db_ == nullptr && !readOnly_; }
    /// True when the values were read from a file that this store never writes (see Start-up).
    bool IsReadOnly() const { return readOnly_; }
    /// Why changes cannot reach a file ("<path> is read-only", ...); empty when they can, and for a store
    /// made with OpenInMemory().
    const std::string& SaveProblem() const { return saveProblem_; }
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
    // ReadOnly: the file may be readable but cannot be written; OpenFileReadOnly() is tried next.
    enum class OpenResult { Ok, Unusable, Unavailable, ReadOnly };

    PrefStore() = default;
    OpenResult OpenFile(const std::string& path, std::string* reason);
    OpenResult OpenFileReadOnly(const std::string& path, std::string* reason);
    // Opens read-only after `why` (the reason the file cannot be written) and logs the outcome; false when
    // the file turned out unusable, with `reason` set.
    bool BecomeReadOnly(const std::string& path, const std::string& why, std::string* reason);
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
    bool readOnly_ = false;
    bool newerVersion_ = false;  // The file's user_version is above PrefSchema::Version.
    std::string saveProblem_;
};

}  // namespace engine
