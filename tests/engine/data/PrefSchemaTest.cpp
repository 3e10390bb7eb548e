/*
 * Checks how a preferences database is created, recognised and brought to the current version.
 * MigrateStep makes one step and leaves the stored version alone, while Upgrade runs what is
 * needed and sets SQLite's user_version. A database that Upgrade cannot place, because its tables
 * are foreign or its version is newer, is reported by status with a detail text and keeps its
 * version.
 */
#include "engine/data/PrefSchema.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// An in-memory database per test.
class PrefSchemaTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK); }
    void TearDown() override { sqlite3_close(db_); }
    // Returns false instead of failing the test, so a statement that must be refused can be
    // checked too.
    bool Exec(const std::string& sql) {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    sqlite3* db_ = nullptr;
};

TEST_F(PrefSchemaTest, StepFromVersionZeroCreatesTheTable) {
    std::string detail;
    ASSERT_TRUE(PrefSchema::MigrateStep(db_, 0, &detail)) << detail;
    EXPECT_TRUE(PrefSchema::Matches(db_, &detail)) << detail;
    EXPECT_EQ(PrefSchema::UserVersion(db_), 0) << "a step leaves the version to Upgrade";
    // Both rows share the key and differ in the value, so the second is refused for the key alone.
    EXPECT_TRUE(Exec("INSERT INTO prefs VALUES ('coins', 0, 5)"));
    EXPECT_FALSE(Exec("INSERT INTO prefs VALUES ('coins', 0, 6)")) << "one row per key";
}

TEST_F(PrefSchemaTest, ThereIsNoStepBeyondTheCurrentVersion) {
    std::string detail;
    // A step is named by the version it starts from, so the current version has none to offer.
    EXPECT_FALSE(PrefSchema::MigrateStep(db_, PrefSchema::Version, &detail));
    EXPECT_NE(detail.find("no migration"), std::string::npos);
    EXPECT_FALSE(PrefSchema::MigrateStep(db_, -1, &detail));
}

TEST_F(PrefSchemaTest, UpgradeBringsAnEmptyDatabaseToTheCurrentVersionAndKeepsRowsAfterwards) {
    std::string detail;
    ASSERT_EQ(PrefSchema::Upgrade(db_, &detail), PrefSchemaStatus::Ready) << detail;
    EXPECT_EQ(PrefSchema::UserVersion(db_), PrefSchema::Version);
    ASSERT_TRUE(Exec("INSERT INTO prefs VALUES ('coins', 0, 5)"));
    // The second run finds the current version and must not build the table again, or the row just
    // inserted would be gone.
    ASSERT_EQ(PrefSchema::Upgrade(db_, &detail), PrefSchemaStatus::Ready) << detail;
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = 'coins'", -1, &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 5);
    sqlite3_finalize(stmt);
}

TEST_F(PrefSchemaTest, UpgradeRefusesWhatItCannotMigrateAndLeavesItAlone) {
    struct Case {
        const char* name;
        const char* sql;
        PrefSchemaStatus status;
        // The version expected afterwards is the one the case's SQL left, 0 where it set none, so
        // a refusal that still wrote a version would show.
        int version;
    };
    const std::vector<Case> cases = {
        {"unversioned tables of another program", "CREATE TABLE players (name TEXT)",
         PrefSchemaStatus::Foreign, 0},
        {"a newer version", "PRAGMA user_version = 2", PrefSchemaStatus::Newer, 2},
        {"current version without the table", "PRAGMA user_version = 1", PrefSchemaStatus::Foreign, 1},
        {"current version, other columns",
         "CREATE TABLE prefs (key TEXT, blob BLOB); PRAGMA user_version = 1", PrefSchemaStatus::Foreign, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture object, so each needs a new database; tables and
        // user_version from the last case would otherwise remain.
        TearDown();
        SetUp();
        ASSERT_TRUE(Exec(c.sql));
        std::string detail;
        EXPECT_EQ(PrefSchema::Upgrade(db_, &detail), c.status);
        EXPECT_FALSE(detail.empty());
        EXPECT_EQ(PrefSchema::UserVersion(db_), c.version);
    }
}

}  // namespace
}  // namespace engine
