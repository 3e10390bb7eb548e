/*
 * Brings a preference database to the current table layout, or reports why it cannot. Upgrade
 * drives the rest: it reads the version stamped in the file, turns away newer files and
 * unversioned ones that already hold objects, then runs the missing steps and the new stamp in one
 * transaction. The column check comes last, for migrated and already current files alike. The
 * functions share no state beyond the caller's connection, and failure text travels back through
 * the optional detail string.
 */
#include "engine/data/PrefSchema.h"

#include <sqlite3.h>

#include <vector>

namespace engine {
namespace {

bool Exec(sqlite3* db, const char* sql, std::string* detail) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // The text is copied before the buffer is freed; SQLite may leave the message null, so the
        // generic text for the code stands in.
        if (detail) *detail = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Names of every table, index, view and trigger that SQLite did not create itself.
bool UserObjects(sqlite3* db, std::vector<std::string>* names, std::string* detail) {
    sqlite3_stmt* stmt = nullptr;
    int rc =
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                           -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(stmt, 0);
        names->emplace_back(name ? reinterpret_cast<const char*>(name) : "");
        // Resetting to SQLITE_OK keeps the loop going, so afterwards SQLITE_DONE means every row
        // was read and anything else, a failed prepare included, is an error.
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        if (detail) *detail = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

}  // namespace

int PrefSchema::UserVersion(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        version = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return version;
}

bool PrefSchema::MigrateStep(sqlite3* db, int fromVersion, std::string* detail) {
    switch (fromVersion) {
        case 0:
            // WITHOUT ROWID keeps each row in the key's b-tree. `value` has no declared type so SQLite stores
            // integers, reals and text exactly as bound; a float NaN is stored as NULL.
            return Exec(db,
                        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                        "WITHOUT ROWID",
                        detail);
        default:
            // Raising Version without adding a case ends here, and Upgrade then rolls back.
            if (detail) *detail = "no migration from version " + std::to_string(fromVersion);
            return false;
    }
}

bool PrefSchema::Matches(sqlite3* db, std::string* detail) {
    sqlite3_stmt* stmt = nullptr;
    std::vector<std::string> columns;
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1, &stmt,
                                nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(stmt, 0);
        columns.emplace_back(name ? reinterpret_cast<const char*>(name) : "");
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        if (detail) *detail = sqlite3_errmsg(db);
        return false;
    }
    // Compares names and their order, not types. A missing table yields no rows rather than an
    // error, hence the empty case.
    if (columns != std::vector<std::string>{"key", "kind", "value"}) {
        if (detail) *detail = columns.empty() ? "no prefs table" : "prefs table has unexpected columns";
        return false;
    }
    return true;
}

PrefSchemaStatus PrefSchema::Upgrade(sqlite3* db, std::string* detail) {
    const int version = UserVersion(db);
    if (version < 0) {
        if (detail) *detail = std::string("cannot read user_version: ") + sqlite3_errmsg(db);
        return PrefSchemaStatus::Failed;
    }
    if (version > Version) {
        if (detail)
            *detail = "user_version " + std::to_string(version) + " is newer than " + std::to_string(Version);
        return PrefSchemaStatus::Newer;
    }
    if (version == 0) {
        // Version 0 is an empty file; anything already in it belongs to some other program.
        std::vector<std::string> names;
        if (!UserObjects(db, &names, detail)) return PrefSchemaStatus::Failed;
        if (!names.empty()) {
            if (detail) *detail = "unversioned database holding '" + names.front() + "'";
            return PrefSchemaStatus::Foreign;
        }
    }
    if (version < Version) {
        // Takes the write lock up front, so a competing writer is met here, before any step has
        // run.
        if (!Exec(db, "BEGIN IMMEDIATE", detail)) return PrefSchemaStatus::Failed;
        // With Version at 1, a file at 0 runs step 0 only.
        for (int step = version; step < Version; ++step) {
            if (!MigrateStep(db, step, detail)) {
                // Passes no detail, so the failed step's reason is not overwritten.
                Exec(db, "ROLLBACK", nullptr);
                return PrefSchemaStatus::Failed;
            }
        }
        const std::string setVersion = "PRAGMA user_version = " + std::to_string(Version);
        if (!Exec(db, setVersion.c_str(), detail) || !Exec(db, "COMMIT", detail)) {
            // A failed COMMIT can leave the transaction open.
            Exec(db, "ROLLBACK", nullptr);
            return PrefSchemaStatus::Failed;
        }
    }
    if (!Matches(db, detail)) return PrefSchemaStatus::Foreign;
    return PrefSchemaStatus::Ready;
}

}  // namespace engine
