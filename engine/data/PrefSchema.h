#pragma once
// Layout and migrations of the preference database. Engine-internal: used by PrefStore and its tests.

#include <string>

struct sqlite3;

namespace engine {

/// Outcome of bringing a preference database to the current layout.
enum class PrefSchemaStatus {
    Ready,    ///< The database has the current layout (possibly after migrating).
    Newer,    ///< user_version is above PrefSchema::Version: written by a newer build, left untouched.
    Foreign,  ///< Tables that are not ours, or ours with the wrong columns: cannot be migrated.
    Failed,   ///< A statement failed (I/O error, corruption); the database is rolled back.
};

/// The preference table layout, versioned by `PRAGMA user_version`, and its migration steps.
class PrefSchema {
  public:
    /// Layout version this build writes. Version 1: prefs(key TEXT PRIMARY KEY, kind INTEGER, value).
    static constexpr int Version = 1;

    /// Brings `db` from its user_version to Version in one transaction; `detail` receives the reason
    /// otherwise.
    static PrefSchemaStatus Upgrade(sqlite3* db, std::string* detail);

    /// Runs the single step from `fromVersion` to `fromVersion + 1` inside the caller's transaction (it does
    /// not touch user_version); false when there is no such step or a statement fails.
    static bool MigrateStep(sqlite3* db, int fromVersion, std::string* detail);

    /// True when the tables of the current version exist with the expected columns.
    static bool Matches(sqlite3* db, std::string* detail);

    /// Reads `PRAGMA user_version`; -1 when it cannot be read.
    static int UserVersion(sqlite3* db);
};

}  // namespace engine
