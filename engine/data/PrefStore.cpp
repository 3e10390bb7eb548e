#include "engine/data/PrefStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"
#include "engine/data/PrefSchema.h"
#include "engine/data/Prefs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int DefaultCheckpointPages = 1000;
// Waits allowed off the frame path only: while opening, and in Checkpoint() at pause and exit.
constexpr int OpenBusyMs = 500;
constexpr int CheckpointBusyMs = 2000;

bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string Describe(sqlite3* db, int rc) {
    // errmsg is only meaningful while the connection still reports this error.
    if (db && sqlite3_extended_errcode(db) == rc) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

bool Exists(const std::string& path) {
    std::error_code ec;
    // An error other than "not found" counts as present, so a name is never reused by mistake.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Runs a statement that returns rows of one text column, collecting them.
int QueryTexts(sqlite3* db, const char* sql, std::vector<std::string>* rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        rows->emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Renames `path` and its -wal/-shm files to the first free `<path>.corrupt-<N>`; returns the new name.
std::optional<std::string> MoveAside(const std::string& path, std::string* error) {
    for (int n = 1; n < 10000; ++n) {
        const std::string target = path + ".corrupt-" + std::to_string(n);
        if (Exists(target) || Exists(target + "-wal") || Exists(target + "-shm")) continue;
        std::error_code ec;
        fs::rename(path, target, ec);
        if (ec) {
            *error = ec.message();
            return std::nullopt;
        }
        for (const char* suffix : {"-wal", "-shm"}) {
            const std::string from = path + suffix;
            if (!Exists(from)) continue;
            fs::rename(from, target + suffix, ec);
            if (!ec) continue;
            // A WAL left beside the clean file would be replayed into it, so it must go one way or the other.
            std::error_code removeError;
            fs::remove(from, removeError);
            if (removeError) {
                *error = "cannot move or remove " + from + ": " + ec.message();
                return std::nullopt;
            }
        }
        return target;
    }
    *error = "no free name for the moved file";
    return std::nullopt;
}

// A URI naming `path` for sqlite3_open_v2 with SQLITE_OPEN_URI; every byte but the plainest is escaped, so
// a '?', '#' or '%' in a folder name stays part of the path.
std::string FileUri(const std::string& path, const char* query) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            uri += ch;
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?" + query;
}

// Errors that say the file or its folder refuses writes (or the -shm a WAL needs), rather than that the file
// is damaged.
bool IsWriteRefused(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
           primary == SQLITE_AUTH;
}

std::uintmax_t FileSize(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

bool IsEmptyFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec;
}

// What refuses writes to `path`, in the player's terms where the file system can say; else SQLite's words.
std::string WhyUnwritable(const std::string& path, const std::string& sqliteReason) {
    std::string folder = fs::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    if (::access(folder.c_str(), W_OK) != 0) return "its folder " + folder + " is read-only";
    if (::access(path.c_str(), W_OK) != 0) return "the file is read-only";
    return sqliteReason;
}

int Step(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

}  // namespace

const char* ToString(PrefKind kind) {
    switch (kind) {
        case PrefKind::Int:
            return "int";
        case PrefKind::Float:
            return "float";
        case PrefKind::String:
            return "string";
    }
    return "?";
}

// ---------------------------------------------------------------------------------------------------------------
// [SECTION] Background checkpoints
// ---------------------------------------------------------------------------------------------------------------

struct PrefStore::Checkpointer {
    sqlite3* db =
        nullptr;  // Its own connection, with a busy timeout; only Run() uses it once the thread started.
    std::thread thread;
    std::mutex mutex;  // Guards requested/stopping; never held across SQLite calls.
    std::condition_variable wake;
    bool requested = false;
    bool stopping = false;
    // Held for the whole of any checkpoint: two checkpointers get SQLITE_BUSY at once, whatever the busy
    // handler.
    std::mutex running;
    std::atomic<int> threshold{DefaultCheckpointPages};
    std::atomic<std::uint64_t> done{0};
    // Log is not thread-safe: the frame thread reports this at its next commit.
    std::atomic<int> lastError{SQLITE_OK};

    // WAL hook of the frame's connection, run inside each commit: it only signals, so the commit never waits.
    static int OnWalCommit(void* context, sqlite3*, const char*, int pages) {
        auto* self = static_cast<Checkpointer*>(context);
        if (pages >= self->threshold.load(std::memory_order_relaxed)) {
            {
                std::lock_guard<std::mutex> lock(self->mutex);
                self->requested = true;
            }
            self->wake.notify_one();
        }
        return SQLITE_OK;
    }

    void Run() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return requested || stopping; });
            if (stopping) return;
            requested = false;
            lock.unlock();
            {
                std::lock_guard<std::mutex> guard(running);
                // PASSIVE takes no writer lock, so the frame's commits go on beside it.
                int copied = 0;
                const int rc =
                    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, &copied);
                if (rc == SQLITE_OK) {
                    if (copied > 0) done.fetch_add(1, std::memory_order_relaxed);
                } else if (!IsBusy(rc)) {
                    lastError.store(rc);
                }
            }
            lock.lock();
        }
    }

    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        if (thread.joinable()) thread.join();
        sqlite3_close_v2(db);
        db = nullptr;
    }
};

// ---------------------------------------------------------------------------------------------------------------
// [SECTION] Opening and closing
// ---------------------------------------------------------------------------------------------------------------

std::unique_ptr<PrefStore> PrefStore::OpenInMemory() {
    return std::unique_ptr<PrefStore>(new PrefStore());
}

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path) {
    std::unique_ptr<PrefStore> store(new PrefStore());
    try {
        // Checked before SQLite sees the file: opening an empty file is all it takes to write one.
        if (IsEmptyFile(path) && FileSize(path + "-wal") == 0) {
            Log::Warning("prefs: " + path +
                         " is empty (0 bytes) and holds no progress; a new game starts in it");
        }
        std::string reason;
        OpenResult result = store->OpenFile(path, &reason);
        if (result == OpenResult::ReadOnly) {
            store->Close();
            const std::string why = store->newerVersion_ ? reason : WhyUnwritable(path, reason);
            if (store->BecomeReadOnly(path, why, &reason)) return store;
            result = OpenResult::Unusable;
        }
        if (result == OpenResult::Unusable) {
            store->Close();
            std::string moveError;
            if (const std::optional<std::string> moved = MoveAside(path, &moveError)) {
                Log::Warning("prefs: " + path + " is unusable (" + reason + "); moved it to " + *moved +
                             " and started a clean store");
                result = store->OpenFile(path, &reason);
            } else {
                reason += "; cannot move it aside: " + moveError;
                result = OpenResult::Unavailable;
            }
        }
        if (result != OpenResult::Ok) {
            store->Close();
            store->path_.clear();
            store->saveProblem_ = "cannot open " + path + " (" + reason + ")";
            Log::Error("prefs: " + store->saveProblem_ +
                       "; preferences are kept in memory only and lost at exit");
            return store;
        }
        store->StartCheckpointer();
    } catch (const std::exception& e) {
        store->Close();
        store->path_.clear();
        store->values_.clear();
        store->dirty_.clear();
        store->readOnly_ = false;
        store->saveProblem_ = "cannot open " + path + " (" + e.what() + ")";
        Log::Error("prefs: " + store->saveProblem_ + "; preferences are kept in memory only");
    }
    return store;
}

std::unique_ptr<PrefStore> PrefStore::OpenReadOnly(const std::string& path) {
    std::unique_ptr<PrefStore> store(new PrefStore());
    try {
        std::string reason;
        if (!store->BecomeReadOnly(path, "opened read-only", &reason)) {
            store->values_.clear();
            store->readOnly_ = true;
            store->saveProblem_ = path + " cannot be read (" + reason + ")";
            Log::Warning("prefs: " + store->saveProblem_ +
                         "; it is left as it is and the store starts empty");
        }
    } catch (const std::exception& e) {
        store->Close();
        store->values_.clear();
        store->readOnly_ = true;
        store->saveProblem_ = path + " cannot be read (" + e.what() + ")";
        Log::Error("prefs: " + store->saveProblem_);
    }
    return store;
}

bool PrefStore::BecomeReadOnly(const std::string& path, const std::string& why, std::string* reason) {
    const OpenResult result = OpenFileReadOnly(path, reason);
    Close();
    if (result == OpenResult::Unusable) return false;
    readOnly_ = true;
    path_ = path;
    if (result == OpenResult::Ok) {
        saveProblem_ = path + " cannot be written (" + why + ")";
        Log::Warning("prefs: " + saveProblem_ + "; its " + std::to_string(values_.size()) +
                     " values are loaded read-only, and changes are kept in memory only");
    } else {
        // Never moved aside: the file may be perfectly good for whoever can read it.
        values_.clear();
        saveProblem_ = path + " cannot be written (" + why + ") nor read (" + *reason + ")";
        Log::Error("prefs: " + saveProblem_ + "; it is left as it is, and the store starts empty in memory");
    }
    return true;
}

PrefStore::OpenResult PrefStore::OpenFile(const std::string& path, std::string* reason) {
    path_ = path;
    values_.clear();
    dirty_.clear();
    clearAll_ = false;

    const bool existed = Exists(path);
    const OpenResult unusable = existed ? OpenResult::Unusable : OpenResult::Unavailable;
    // Another instance holding the file busy is not a reason to move it aside, and neither is a file or
    // folder that refuses writes: that file is read as it stands.
    const auto classify = [unusable, existed](int rc) {
        if (IsBusy(rc) || (rc & 0xff) == SQLITE_NOMEM) return OpenResult::Unavailable;
        if (IsWriteRefused(rc)) return existed ? OpenResult::ReadOnly : OpenResult::Unavailable;
        return unusable;
    };

    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);  // A failure shows up as sqlite3_open_v2 failing.
    }
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        *reason = Describe(db_, rc);
        return classify(rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Closing the last connection would checkpoint a WAL into the file and delete it; a file that turns out
    // to be unusable is moved aside with its WAL as found. Turned back on once the file has passed.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        *reason = "the file is read-only";
        return existed ? OpenResult::ReadOnly : OpenResult::Unavailable;
    }
    sqlite3_busy_timeout(db_, OpenBusyMs);

    // Nothing is written before the file has passed these checks, so a file moved aside is exactly as found.
    // quick_check is the first read: a file that is not a database fails here with SQLITE_NOTADB.
    std::vector<std::string> rows;
    rc = QueryTexts(db_, "PRAGMA quick_check", &rows);
    if (rc != SQLITE_OK) {
        *reason = Describe(db_, rc);
        return classify(rc);
    }
    if (rows != std::vector<std::string>{"ok"}) {
        *reason = "quick_check: " + (rows.empty() ? std::string("no answer") : rows.front());
        return unusable;
    }
    switch (PrefSchema::Upgrade(db_, reason)) {
        case PrefSchemaStatus::Ready:
            break;
        case PrefSchemaStatus::Newer:
            // Nothing has been written: Upgrade() leaves a newer file alone.
            *reason = "a newer version of the game wrote it: " + *reason;
            newerVersion_ = true;
            return OpenResult::ReadOnly;
        case PrefSchemaStatus::Foreign:
            return unusable;
        case PrefSchemaStatus::Failed:
            return classify(sqlite3_extended_errcode(db_));
    }
    rows.clear();
    rc = QueryTexts(db_, "PRAGMA journal_mode=WAL", &rows);
    if (rc != SQLITE_OK) {
        *reason = Describe(db_, rc);
        return classify(rc);
    }
    if (rows.empty() || rows.front() != "wal") {
        Log::Warning("prefs: " + path + " cannot use a WAL (journal mode " +
                     (rows.empty() ? "?" : rows.front()) + "); commits may wait on the disk");
    }

    // wal_autocheckpoint=0 also removes SQLite's own WAL hook; StartCheckpointer() installs ours.
    rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr,
                      nullptr);
    const struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_,
         "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&clear_, "DELETE FROM prefs"},
    };
    for (const auto& s : statements) {
        if (rc != SQLITE_OK) break;
        rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    }
    if (rc != SQLITE_OK) {
        *reason = Describe(db_, rc);
        return classify(rc);
    }
    const OpenResult loaded = Load(reason);
    if (loaded != OpenResult::Ok) return loaded == OpenResult::Unusable ? unusable : loaded;
    // From here on the frame's connection never waits for a lock: a busy database fails the commit instead.
    sqlite3_busy_timeout(db_, 0);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Ok;
}

PrefStore::OpenResult PrefStore::OpenFileReadOnly(const std::string& path, std::string* reason) {
    path_ = path;
    values_.clear();
    dirty_.clear();
    clearAll_ = false;
    if (!Exists(path)) {
        *reason = "there is no such file";
        return OpenResult::Unavailable;
    }
    // mode=ro still reads the WAL, through a -shm it may have to create. Where even that is refused (a
    // read-only folder after a clean exit left neither file), immutable=1 reads the main file alone, which a
    // clean exit has checkpointed everything into.
    std::vector<std::string> rows;
    int rc = SQLITE_OK;
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        rc = sqlite3_open_v2(FileUri(path, query).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                             nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, OpenBusyMs);
            rows.clear();
            rc = QueryTexts(db_, "PRAGMA quick_check", &rows);
        }
        if (rc == SQLITE_OK || !IsWriteRefused(rc)) break;
        if (std::string_view(query) == "immutable=1") break;
        if (FileSize(path + "-wal") > 0) {
            Log::Warning("prefs: " + path +
                         "-wal cannot be read from this folder; the last changes before an "
                         "unclean exit may be missing");
        }
    }
    const auto classify = [](int code) {
        return IsBusy(code) || (code & 0xff) == SQLITE_NOMEM ? OpenResult::Unavailable : OpenResult::Unusable;
    };
    if (rc != SQLITE_OK) {
        *reason = Describe(db_, rc);
        return classify(rc);
    }
    if (rows != std::vector<std::string>{"ok"}) {
        *reason = "quick_check: " + (rows.empty() ? std::string("no answer") : rows.front());
        return OpenResult::Unusable;
    }
    const int version = PrefSchema::UserVersion(db_);
    if (version < 0) {
        *reason = std::string("cannot read user_version: ") + sqlite3_errmsg(db_);
        return classify(sqlite3_extended_errcode(db_));
    }
    if (version == 0) {
        // A file nothing was written to (an empty one among them) has nothing to load; one holding tables
        // without a version belongs to another program.
        rows.clear();
        rc = QueryTexts(db_, "SELECT name FROM sqlite_schema", &rows);
        if (rc != SQLITE_OK) {
            *reason = Describe(db_, rc);
            return classify(rc);
        }
        if (!rows.empty()) {
            *reason = "unversioned database holding '" + rows.front() + "'";
            return OpenResult::Unusable;
        }
        return OpenResult::Ok;
    }
    std::string detail;
    if (!PrefSchema::Matches(db_, &detail)) {
        *reason = detail;
        // A newer layout is only unknown to this build, not damaged.
        return version > PrefSchema::Version ? OpenResult::Unavailable : OpenResult::Unusable;
    }
    return Load(reason);
}

PrefStore::OpenResult PrefStore::Load(std::string* reason) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr);
    size_t skipped = 0;
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
            ++skipped;
            continue;
        }
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        const int type = sqlite3_column_type(stmt, 2);
        std::optional<Value> value;
        switch (sqlite3_column_int64(stmt, 1)) {
            case static_cast<int>(PrefKind::Int): {
                const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
                if (type == SQLITE_INTEGER && v >= std::numeric_limits<int>::min() &&
                    v <= std::numeric_limits<int>::max()) {
                    value = static_cast<int>(v);
                }
                break;
            }
            case static_cast<int>(PrefKind::Float): {
                const double v = sqlite3_column_double(stmt, 2);
                if (type == SQLITE_NULL) {
                    value = std::numeric_limits<float>::quiet_NaN();  // SQLite stores a NaN as NULL.
                } else if ((type == SQLITE_FLOAT || type == SQLITE_INTEGER) &&
                           (std::isinf(v) || std::fabs(v) <= std::numeric_limits<float>::max())) {
                    value = static_cast<float>(v);
                }
                break;
            }
            case static_cast<int>(PrefKind::String):
                if (type == SQLITE_TEXT) {
                    value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)),
                                        static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
                }
                break;
            default:
                break;
        }
        if (!value) {
            ++skipped;
            continue;
        }
        values_.insert_or_assign(std::move(key), Entry{std::move(*value)});
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        *reason = Describe(db_, rc);
        values_.clear();
        return IsBusy(rc) ? OpenResult::Unavailable : OpenResult::Unusable;
    }
    if (skipped > 0) {
        Log::Warning("prefs: skipped " + std::to_string(skipped) + " unreadable rows in " + path_);
    }
    return OpenResult::Ok;
}

void PrefStore::StartCheckpointer() {
    auto checkpointer = std::make_unique<Checkpointer>();
    int rc = sqlite3_open_v2(path_.c_str(), &checkpointer->db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(checkpointer->db, CheckpointBusyMs);
        rc = sqlite3_exec(checkpointer->db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        // A connection opens the WAL only once it has read the file; until then a checkpoint is a silent
        // no-op.
        std::vector<std::string> mode;
        rc = QueryTexts(checkpointer->db, "PRAGMA journal_mode", &mode);
        if (rc == SQLITE_OK && mode != std::vector<std::string>{"wal"}) {
            sqlite3_close_v2(checkpointer->db);  // No WAL, nothing to checkpoint; Open() has warned.
            return;
        }
    }
    if (rc == SQLITE_OK) {
        try {
            Checkpointer* c = checkpointer.get();
            checkpointer->thread = std::thread([c] { c->Run(); });
        } catch (const std::system_error&) {
            rc = SQLITE_ERROR;
        }
    }
    if (rc != SQLITE_OK) {
        Log::Warning("prefs: no background checkpoints for " + path_ + " (" + Describe(checkpointer->db, rc) +
                     "); the WAL is emptied at pause and exit only");
        sqlite3_close_v2(checkpointer->db);
        return;
    }
    checkpointer_ = std::move(checkpointer);
    sqlite3_wal_hook(db_, &Checkpointer::OnWalCommit, checkpointer_.get());
}

void PrefStore::Close() {
    if (db_) sqlite3_wal_hook(db_, nullptr, nullptr);
    if (checkpointer_) {
        checkpointer_->Stop();
        checkpointer_.reset();
    }
    for (sqlite3_stmt** stmt : {&begin_, &commit_, &rollback_, &upsert_, &delete_, &clear_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

PrefStore::~PrefStore() {
    Prefs::Forget(this);
    if (!saveProblem_.empty() && PendingChanges() > 0) {
        Log::Warning("prefs: " + std::to_string(PendingChanges()) +
                     " changes were not saved: " + saveProblem_);
    }
    if (db_) {
        Commit();
        if (PendingChanges() > 0) {
            Log::Error("prefs: closing " + path_ + " with " + std::to_string(PendingChanges()) +
                       " unwritten changes");
        }
        if (checkpointer_) {
            checkpointer_->Stop();
            checkpointer_.reset();
        }
        Checkpoint();
    }
    Close();
}

// ---------------------------------------------------------------------------------------------------------------
// [SECTION] Values
// ---------------------------------------------------------------------------------------------------------------

void PrefStore::MarkDirty(Map::value_type& item) {
    if (item.second.dirty) return;
    item.second.dirty = true;
    dirty_.push_back(&item);
}

void PrefStore::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), Entry{std::move(value)}).first;
    } else {
        it->second.value = std::move(value);
        it->second.present = true;
    }
    MarkDirty(*it);
}

const PrefStore::Value* PrefStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end() || !it->second.present) return nullptr;
    return &it->second.value;
}

void PrefStore::SetInt(std::string_view key, int value) {
    Set(key, Value(std::in_place_type<int>, value));
}

void PrefStore::SetFloat(std::string_view key, float value) {
    Set(key, Value(std::in_place_type<float>, value));
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    Set(key, Value(std::in_place_type<std::string>, value));
}

int PrefStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* value = Find(key);
    const int* v = value ? std::get_if<int>(value) : nullptr;
    return v ? *v : defaultValue;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = Find(key);
    const float* v = value ? std::get_if<float>(value) : nullptr;
    return v ? *v : defaultValue;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    const std::string* v = value ? std::get_if<std::string>(value) : nullptr;
    return v ? *v : std::string(defaultValue);
}

bool PrefStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void PrefStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end() || !it->second.present) return;
    it->second.present = false;
    it->second.value = Value();  // Frees a long string now rather than at the commit.
    MarkDirty(*it);
}

void PrefStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    clearAll_ = true;
}

std::optional<PrefKind> PrefStore::Kind(std::string_view key) const {
    const Value* value = Find(key);
    if (!value) return std::nullopt;
    return static_cast<PrefKind>(value->index());
}

std::vector<std::string> PrefStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, entry] : values_) {
        if (entry.present) keys.push_back(key);
    }
    return keys;
}

std::optional<std::string> PrefStore::ValueText(std::string_view key) const {
    const Value* value = Find(key);
    if (!value) return std::nullopt;
    switch (static_cast<PrefKind>(value->index())) {
        case PrefKind::Int:
            return std::to_string(std::get<int>(*value));
        case PrefKind::Float:
            return FloatText(std::get<float>(*value));
        case PrefKind::String:
            return std::get<std::string>(*value);
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------------------------
// [SECTION] Persistence
// ---------------------------------------------------------------------------------------------------------------

bool PrefStore::WriteChanges(std::string* error) {
    const auto fail = [this, error] {
        *error = sqlite3_errmsg(db_);
        // Some errors (a full disk, I/O) roll the transaction back by themselves; others leave it open.
        if (!sqlite3_get_autocommit(db_)) Step(rollback_);
        return false;
    };
    if (Step(begin_) != SQLITE_DONE) return fail();
    if (clearAll_ && Step(clear_) != SQLITE_DONE) return fail();
    for (const Map::value_type* item : dirty_) {
        const std::string& key = item->first;
        const Entry& entry = item->second;
        sqlite3_stmt* stmt = entry.present ? upsert_ : delete_;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (entry.present) {
            sqlite3_bind_int(stmt, 2, static_cast<int>(entry.value.index()));
            if (const int* i = std::get_if<int>(&entry.value)) {
                sqlite3_bind_int(stmt, 3, *i);
            } else if (const float* f = std::get_if<float>(&entry.value)) {
                sqlite3_bind_double(stmt, 3, *f);
            } else {
                const std::string& s = std::get<std::string>(entry.value);
                sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        if (Step(stmt) != SQLITE_DONE) return fail();
    }
    if (Step(commit_) != SQLITE_DONE) return fail();
    return true;
}

bool PrefStore::Commit() {
    if (checkpointer_) {
        const int rc = checkpointer_->lastError.exchange(SQLITE_OK);
        if (rc != SQLITE_OK)
            Log::Warning(std::string("prefs: background checkpoint failed: ") + sqlite3_errstr(rc));
    }
    if (dirty_.empty() && !clearAll_) return true;
    // Kept in memory for the rest of the run, and never reported as saved.
    if (!saveProblem_.empty() && !db_) return false;
    if (db_) {
        std::string error;
        if (!WriteChanges(&error)) {
            if (failedCommits_++ == 0) {
                Log::Error("prefs: commit to " + path_ + " failed (" + error + "); " +
                           std::to_string(PendingChanges()) +
                           " changes are kept and retried at the next commit");
            }
            return false;
        }
        if (failedCommits_ > 0) {
            Log::Info("prefs: commit to " + path_ + " succeeded after " + std::to_string(failedCommits_) +
                      " failed attempts");
            failedCommits_ = 0;
        }
    }
    for (Map::value_type* item : dirty_) {
        item->second.dirty = false;
        if (!item->second.present) values_.erase(values_.find(item->first));
    }
    dirty_.clear();
    clearAll_ = false;
    return true;
}

bool PrefStore::Save() {
    return Commit();
}

bool PrefStore::Checkpoint() {
    const bool committed = Commit();
    if (!db_) return committed;
    std::unique_lock<std::mutex> guard;
    if (checkpointer_) guard = std::unique_lock<std::mutex>(checkpointer_->running);
    // The one wait on the frame's connection; pause and exit may wait for readers in other processes.
    sqlite3_busy_timeout(db_, CheckpointBusyMs);
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_busy_timeout(db_, 0);
    if (rc != SQLITE_OK) {
        Log::Warning("prefs: checkpoint of " + path_ + " failed: " + Describe(db_, rc));
        return false;
    }
    return committed;
}

void PrefStore::SetCheckpointThreshold(int pages) {
    if (checkpointer_) checkpointer_->threshold.store(std::max(1, pages), std::memory_order_relaxed);
}

std::uint64_t PrefStore::BackgroundCheckpoints() const {
    return checkpointer_ ? checkpointer_->done.load(std::memory_order_relaxed) : 0;
}

}  // namespace engine
