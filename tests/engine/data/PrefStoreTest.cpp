/*
 * Checks a key-value store kept in an SQLite file, from plain reads and writes to crashes, locks
 * and damaged files. Changes are visible at once in the store, gather as pending, and reach the
 * file together on Commit or when the store closes, so many tests close one store in an inner
 * block and open another on the same path. A failed commit keeps its changes for the next try.
 * Opening a bad path or file still gives a usable store: in memory, read-only, or new after the
 * old file is moved aside.
 */
#include "engine/data/PrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/data/TempDir.h"
#include "tests/engine/data/Unwritable.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that does not exist gives an empty string, the same as an empty file. Tests that compare
// a -wal file before and after a move rely on this when there is none.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary that closes at the end of the statement, so the bytes are written out
// before the caller opens the file again.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a connection of its own, the way another program would touch the file.
void ExecSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Uses a connection of its own, so it sees what was committed and not what a store still holds as
// pending. A failure to open, prepare or step gives -1, which cannot be taken for a table without
// matching rows. Passing "1" as the condition counts the whole table.
int CountRows(const std::string& path, const std::string& where) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    int count = -1;
    const std::string sql = "SELECT count(*) FROM prefs WHERE " + where;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        count = sqlite3_column_int(stmt, 0);
    }
    // The statement goes before the connection, because SQLite will not close a connection that
    // still has one. Finalizing a null statement, left by an earlier failure, does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return count;
}

// Builds "n7" from ("n", 7); "n" + std::to_string(7) trips a false -Wrestrict in g++ 12 at -O3.
std::string Numbered(std::string prefix, int n) {
    prefix += std::to_string(n);
    return prefix;
}

// Counts lines that contain the text, not occurrences, so a line that holds it twice counts once.
size_t CountLogLines(std::string_view text) {
    size_t n = 0;
    for (const LogLine& line : Log::Captured())
        n += line.text.find(text) != std::string::npos ? 1 : 0;
    return n;
}

class PrefStoreTest : public ::testing::Test {
  protected:
    // Without a folder the tests would work on paths outside it, so a failure here ends the test
    // before its body runs.
    void SetUp() override {
        ASSERT_FALSE(dir_.Path().empty());
        Log::ClearCapture();
    }
    std::string DbPath() const { return dir_ / "prefs.sqlite3"; }

    TempDir dir_;
};

// ---------------------------------------------------------------------------------------------------------------
// Values and kinds
// ---------------------------------------------------------------------------------------------------------------

TEST_F(PrefStoreTest, ValuesAndKindsSurviveReopening) {
    const std::vector<std::pair<std::string, int>> ints = {
        {"int.zero", 0},
        {"int.min", std::numeric_limits<int>::min()},
        {"int.max", std::numeric_limits<int>::max()},
        {"int.minus", -1},
    };
    // These are values that a detour through decimal text or a plain comparison could change or
    // hide: the sign of zero, the limits, a denormal, infinity and NaN.
    const std::vector<std::pair<std::string, float>> floats = {
        {"float.tenth", 0.1f},
        {"float.third", 1.0f / 3.0f},
        {"float.negativeZero", -0.0f},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.lowest", std::numeric_limits<float>::lowest()},
        {"float.denormal", std::numeric_limits<float>::denorm_min()},
        {"float.infinity", std::numeric_limits<float>::infinity()},
        {"float.nan", std::numeric_limits<float>::quiet_NaN()},
    };
    // Strings with a nul inside carry an explicit length, 3 and 12, because they would otherwise
    // end at the nul. The UTF-8 literal is split before the e, a hex digit that would be read as
    // part of \x9f.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"string.empty", ""},
        {"string.utf8",
         "Gr\xc3\xbc\xc3\x9f"
         "e \xe2\x9a\x99"},
        {"string.nul", std::string("a\0b", 3)},
        {"string.sql", "'); DROP TABLE prefs; --"},
        {"string.long", std::string(200000, 'x')},
        {std::string("key\0with nul", 12), "v"},
        {"", "the empty key"},
    };
    {
        auto store = PrefStore::Open(DbPath());
        ASSERT_FALSE(store->IsInMemory());
        for (const auto& [key, value] : ints)
            store->SetInt(key, value);
        for (const auto& [key, value] : floats)
            store->SetFloat(key, value);
        for (const auto& [key, value] : strings)
            store->SetString(key, value);
        // This key and the next are committed first and changed afterwards, so the second commit
        // has to replace a row's kind and remove a row already in the file.
        store->SetInt("changedKind", 5);
        store->SetInt("deleted", 1);
        ASSERT_TRUE(store->Commit());
        store->SetString("changedKind", "five");
        store->DeleteKey("deleted");
        ASSERT_TRUE(store->Commit());
        store->SetInt("writtenAfterLastCommit", 9);  // Closing commits it.
    }
    auto store = PrefStore::Open(DbPath());
    ASSERT_FALSE(store->IsInMemory());
    // "deleted" is left out on purpose: the full list of keys is compared below, so a row that
    // came back would show.
    std::vector<std::string> expectedKeys = {"changedKind", "writtenAfterLastCommit"};
    for (const auto& [key, value] : ints) {
        expectedKeys.push_back(key);
        EXPECT_EQ(store->Kind(key), PrefKind::Int) << key;
        EXPECT_EQ(store->GetInt(key, 12345), value) << key;
    }
    for (const auto& [key, value] : floats) {
        expectedKeys.push_back(key);
        EXPECT_EQ(store->Kind(key), PrefKind::Float) << key;
        // The default is a number that none of the cases stores, so a key that was lost cannot
        // pass as read.
        const float read = store->GetFloat(key, 12345.0f);
        // NaN is not equal to itself, so it is tested by kind. The others are compared by bits,
        // which tells -0.0 from 0.0.
        if (std::isnan(value)) {
            EXPECT_TRUE(std::isnan(read)) << key;
        } else {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(value)) << key;
        }
    }
    for (const auto& [key, value] : strings) {
        expectedKeys.push_back(key);
        EXPECT_EQ(store->Kind(key), PrefKind::String) << key;
        EXPECT_EQ(store->GetString(key, "default"), value) << key;
    }
    EXPECT_EQ(store->GetString("changedKind"), "five");
    EXPECT_FALSE(store->HasKey("deleted"));
    EXPECT_EQ(store->GetInt("writtenAfterLastCommit"), 9);
    // Keys() lists in sorted order, so the expected names are sorted before the comparison.
    std::sort(expectedKeys.begin(), expectedKeys.end());
    EXPECT_EQ(store->Keys(), expectedKeys);
    EXPECT_FALSE(Log::Contains("skipped"));
}

// A stored value is not converted: the string "7" read as an int gives the default -1, and the int
// 7 read as a string gives "default". ValueText gives the text for each of the kinds, and the last
// write decides which kind a key has.
TEST_F(PrefStoreTest, AKeyReadAsAnotherKindGivesTheDefault) {
    struct Case {
        const char* name;
        std::function<void(PrefStore&)> set;
        // No value means that the key must be absent; HasKey is checked against the same field.
        std::optional<PrefKind> kind;
        int asInt;
        float asFloat;
        std::string asString;
        std::optional<std::string> text;
    };
    const std::vector<Case> cases = {
        {"int", [](PrefStore& s) { s.SetInt("k", 7); }, PrefKind::Int, 7, -1.0f, "default", "7"},
        {"float", [](PrefStore& s) { s.SetFloat("k", 2.5f); }, PrefKind::Float, -1, 2.5f, "default", "2.5"},
        {"float text is shortest exact", [](PrefStore& s) { s.SetFloat("k", 0.1f); }, PrefKind::Float, -1,
         0.1f, "default", "0.1"},
        {"string of digits", [](PrefStore& s) { s.SetString("k", "7"); }, PrefKind::String, -1, -1.0f, "7",
         "7"},
        {"int then float",
         [](PrefStore& s) {
             s.SetInt("k", 3);
             s.SetFloat("k", 4.0f);
         },
         PrefKind::Float, -1, 4.0f, "default", "4"},
        {"string then int",
         [](PrefStore& s) {
             s.SetString("k", "x");
             s.SetInt("k", -2);
         },
         PrefKind::Int, -2, -1.0f, "default", "-2"},
        {"absent", [](PrefStore&) {}, std::nullopt, -1, -1.0f, "default", std::nullopt},
        {"deleted",
         [](PrefStore& s) {
             s.SetInt("k", 1);
             s.DeleteKey("k");
         },
         std::nullopt, -1, -1.0f, "default", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case, so "k" starts out absent and no kind is left from the case
        // before.
        auto store = PrefStore::OpenInMemory();
        c.set(*store);
        EXPECT_EQ(store->Kind("k"), c.kind);
        EXPECT_EQ(store->HasKey("k"), c.kind.has_value());
        EXPECT_EQ(store->GetInt("k", -1), c.asInt);
        EXPECT_EQ(store->GetFloat("k", -1.0f), c.asFloat);
        EXPECT_EQ(store->GetString("k", "default"), c.asString);
        EXPECT_EQ(store->ValueText("k"), c.text);
    }
}

TEST_F(PrefStoreTest, WritesAreReadBackAtOnceAndPendingUntilCommitted) {
    auto store = PrefStore::Open(DbPath());
    store->SetInt("coins", 10);
    store->SetInt("coins", 11);
    store->SetString("name", "van");
    EXPECT_EQ(store->GetInt("coins"), 11);
    EXPECT_EQ(store->GetString("name"), "van");
    EXPECT_EQ(store->PendingChanges(), 2u);  // A key written twice in a frame is written once.
    // A count of 0, not -1, also shows that opening the store had already created the table.
    EXPECT_EQ(CountRows(DbPath(), "1"), 0) << "nothing reaches the file before the commit";
    ASSERT_TRUE(store->Commit());
    EXPECT_EQ(store->PendingChanges(), 0u);
    EXPECT_EQ(CountRows(DbPath(), "1"), 2);
}

TEST_F(PrefStoreTest, DeleteKeyAndDeleteAllAreCommittedLikeWrites) {
    {
        auto store = PrefStore::Open(DbPath());
        for (const char* key : {"a", "b", "c"})
            store->SetInt(key, 1);
        ASSERT_TRUE(store->Commit());
        store->DeleteKey("b");
        // Deleting a key that does not exist must neither disturb the others nor make the commit
        // fail.
        store->DeleteKey("never there");
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_TRUE(store->HasKey("a"));
        EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "c"}));
        ASSERT_TRUE(store->Commit());
    }
    {
        auto store = PrefStore::Open(DbPath());
        EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "c"}));
        // The deletion and the writes after it go into one commit, so their order must hold: a and
        // c disappear, while d and e, written later, stay.
        store->DeleteAll();
        EXPECT_TRUE(store->Keys().empty());
        store->SetInt("d", 4);
        store->SetInt("e", 1);
        store->DeleteKey("e");
        store->SetInt("e", 2);  // Deleted and written again in one frame: the last write counts.
        ASSERT_TRUE(store->Commit());
    }
    auto store = PrefStore::Open(DbPath());
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"d", "e"}));
    EXPECT_EQ(store->GetInt("e"), 2);
}

// ---------------------------------------------------------------------------------------------------------------
// Crashes and failures
// ---------------------------------------------------------------------------------------------------------------

std::string BatchText(int counter, int key) {
    // Long enough that a batch spans several pages, so a kill lands inside a commit now and then.
    return "batch " + std::to_string(counter) + " key " + std::to_string(key) + " " +
           std::string(1500, static_cast<char>('a' + key % 26)) + " end";
}

// Kills the child if the test leaves early.
struct ChildGuard {
    pid_t pid;
    ~ChildGuard() {
        // Zero marks a child that was already waited for. The test matters because kill with pid 0
        // would signal the whole process group, this test included.
        if (pid > 0) {
            kill(pid, SIGKILL);
            // Waiting collects the dead child, which would otherwise remain as a zombie.
            waitpid(pid, nullptr, 0);
        }
    }
};

// A child process commits batches without end and reports each number through a pipe once the
// commit has returned. The parent kills it after 25 reports, opens the file and checks that one
// batch is there as a whole. The rounds share one database, so later rounds also start from a file
// that a killed writer left behind.
TEST_F(PrefStoreTest, AWriterKilledMidFrameLeavesEveryCommittedBatchWhole) {
    constexpr int BatchKeys = 16;
    constexpr int ReportsBeforeKill = 25;
    int lastReported = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // The child must not return into the test framework, or two processes would run the
        // remaining tests. It loops until it is killed or leaves through _exit.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            Log::SetEcho(false);
            auto store = PrefStore::Open(DbPath());
            store->SetCheckpointThreshold(8);  // Checkpoints run all the time, so some kills land in one.
            // Goes on from the number in the file, so the batches keep rising across rounds and a
            // leftover from an earlier round cannot pass for a new one.
            for (int counter = store->GetInt("counter") + 1;; ++counter) {
                for (int k = 0; k < BatchKeys; ++k) {
                    store->SetInt(Numbered("n", k), counter);
                    store->SetString(Numbered("s", k), BatchText(counter, k));
                }
                // The counter belongs to the same commit as the keys, so it names the batch that
                // the other rows must match.
                store->SetInt("counter", counter);
                // _exit skips destructors, so the store is not closed and commits nothing more.
                // The codes 2 and 3 tell a failed commit from a failed report in the status
                // printed by the parent.
                if (!store->Commit()) _exit(2);
                // The report follows the commit, so a reported number is known to be committed. A
                // write this small goes into a pipe in one piece, so the parent does not see half
                // a number.
                if (write(fds[1], &counter, sizeof counter) != sizeof counter) _exit(3);
            }
        }
        ChildGuard guard{pid};
        // The parent gives up its copy of the write end; while that stayed open, reading would
        // wait forever after the child's death instead of reaching the end.
        close(fds[1]);
        int counter = 0;
        int reports = 0;
        while (reports < ReportsBeforeKill && read(fds[0], &counter, sizeof counter) == sizeof counter) {
            lastReported = counter;
            ++reports;
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // The child has been collected and its pid may be given to another process, so the guard
        // must not signal it again.
        guard.pid = 0;
        // Reports written before the kill are still in the pipe.
        while (read(fds[0], &counter, sizeof counter) == sizeof counter)
            lastReported = counter;
        close(fds[0]);
        // Fewer reports mean that the pipe ended early, so the writer left by itself and the kill
        // did not test a running commit.
        ASSERT_EQ(reports, ReportsBeforeKill) << "the writer stopped by itself, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        Log::ClearCapture();
        auto store = PrefStore::Open(DbPath());
        ASSERT_FALSE(store->IsInMemory());
        EXPECT_FALSE(Log::Contains("unusable"));
        const int stored = store->GetInt("counter");
        // The writer may have committed one batch more than it lived to report, never fewer.
        EXPECT_TRUE(stored == lastReported || stored == lastReported + 1)
            << "stored " << stored << ", reported " << lastReported;
        // Each key carries its batch number, so a commit that was written in part would show as a
        // mix of two numbers.
        for (int k = 0; k < BatchKeys; ++k) {
            EXPECT_EQ(store->GetInt(Numbered("n", k)), stored) << k;
            EXPECT_EQ(store->GetString(Numbered("s", k)), BatchText(stored, k)) << k;
        }
        // 16 int keys, 16 string keys and the counter make 33.
        EXPECT_EQ(store->Keys().size(), static_cast<size_t>(2 * BatchKeys + 1));
    }
}

TEST_F(PrefStoreTest, AFailedCommitKeepsItsChangesAndRetriesThem) {
    // Each case makes the database refuse the next commit, then lets it work again.
    struct Case {
        const char* name;
        // `other` carries the second connection from block to unblock, since the lock lasts while
        // that connection has its transaction open. The trigger case leaves it null.
        std::function<void(const std::string& path, sqlite3** other)> block;
        std::function<void(const std::string& path, sqlite3** other)> unblock;
    };
    const std::vector<Case> cases = {
        {"the write lock is held elsewhere",
         [](const std::string& path, sqlite3** other) {
             ASSERT_EQ(sqlite3_open(path.c_str(), other), SQLITE_OK);
             // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for
             // the first write and leave the store free to commit.
             ASSERT_EQ(sqlite3_exec(*other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
         },
         [](const std::string&, sqlite3** other) {
             sqlite3_exec(*other, "ROLLBACK", nullptr, nullptr, nullptr);
             sqlite3_close(*other);
         }},
        {"a write fails in the middle of the transaction",
         [](const std::string& path, sqlite3**) {
             // The trigger refuses the row 'poison' alone, so other changes of the same commit may
             // already be made when it fails and have to be rolled back.
             ExecSql(path,
                     "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'poison' "
                     "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
         },
         [](const std::string& path, sqlite3**) { ExecSql(path, "DROP TRIGGER refuse"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir / "prefs.sqlite3";
        Log::ClearCapture();
        {
            auto store = PrefStore::Open(path);
            store->SetInt("old", 1);
            store->SetInt("gone", 1);
            ASSERT_TRUE(store->Commit());

            sqlite3* other = nullptr;
            c.block(path, &other);
            // One deletion and three writes make the 4 pending changes expected below, covering a
            // removed, a changed and two new rows.
            store->DeleteKey("gone");
            store->SetInt("old", 2);
            store->SetInt("new", 3);
            store->SetString("poison", "x");
            EXPECT_FALSE(store->Commit());
            // The second attempt adds no new error line, yet it counts as a failed attempt in the
            // message logged on success.
            EXPECT_FALSE(store->Commit());
            EXPECT_EQ(CountLogLines("failed ("), 1u) << "one error per run of failures";
            EXPECT_EQ(store->PendingChanges(), 4u);
            EXPECT_EQ(store->GetInt("old"), 2);
            EXPECT_FALSE(store->HasKey("gone"));
            // The block is lifted just to look into the file and is then put back without a commit
            // in between, so the run of failures goes on.
            c.unblock(path, &other);
            EXPECT_EQ(CountRows(path, "key = 'old' AND value = 1"), 1) << "a failed frame writes nothing";
            EXPECT_EQ(CountRows(path, "key IN ('new', 'poison')"), 0);
            c.block(path, &other);
            store->SetInt("later", 4);  // Changes made while failing join the retry.
            EXPECT_FALSE(store->Commit());
            c.unblock(path, &other);
            EXPECT_TRUE(store->Commit());
            // Two failures before the look into the file and one after it make 3.
            EXPECT_TRUE(Log::Contains("succeeded after 3 failed attempts"));
            EXPECT_EQ(store->PendingChanges(), 0u);
        }
        auto store = PrefStore::Open(path);
        EXPECT_EQ(store->Keys(), (std::vector<std::string>{"later", "new", "old", "poison"}));
        EXPECT_EQ(store->GetInt("old"), 2);
    }
}

// The pending deletion of all rows must survive the failure along with the write that followed it.
// If just the write were retried, a and b would still be in the file.
TEST_F(PrefStoreTest, ADeleteAllThatFailsIsRetriedWhole) {
    {
        auto store = PrefStore::Open(DbPath());
        store->SetInt("a", 1);
        store->SetInt("b", 1);
        ASSERT_TRUE(store->Commit());
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        store->DeleteAll();
        store->SetInt("c", 1);
        EXPECT_FALSE(store->Commit());
        // Ends the other transaction and so frees the write lock; the next commit is the retry.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        EXPECT_TRUE(store->Commit());
    }
    auto store = PrefStore::Open(DbPath());
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"c"}));
}

TEST_F(PrefStoreTest, CommitsNeverFailBesideBackgroundCheckpoints) {
    const std::string padding(200, 'p');
    // Declared outside the block because the checks after reopening need the number of the last
    // frame.
    int frame = 0;
    {
        auto store = PrefStore::Open(DbPath());
        store->SetCheckpointThreshold(4);
        // Until the checkpoint thread has run many times, bounded in case it never runs.
        for (; store->BackgroundCheckpoints() < 20 && frame < 20000; ++frame) {
            // Twenty keys of more than 200 bytes each rewrite over 4 KB a frame, which keeps the
            // WAL growing for the checkpoints to work on.
            for (int k = 0; k < 20; ++k)
                store->SetString(Numbered("k", k), std::to_string(frame) + padding);
            store->SetInt("frame", frame);
            // Each commit is asserted, so one that failed because a checkpoint was running at that
            // moment ends the test and names its frame.
            ASSERT_TRUE(store->Commit()) << "frame " << frame;
        }
        // Tells the two ways out of the loop apart: reaching 20 checkpoints, or giving up after
        // 20000 frames.
        EXPECT_GE(store->BackgroundCheckpoints(), 20u);
        EXPECT_TRUE(store->Checkpoint());
        EXPECT_EQ(fs::file_size(DbPath() + "-wal"), 0u) << "Checkpoint() empties the WAL";
    }
    EXPECT_FALSE(Log::Contains("failed"));
    auto store = PrefStore::Open(DbPath());
    // `frame` was raised once more after the last commit, so the stored number is one lower.
    EXPECT_EQ(store->GetInt("frame"), frame - 1);
    EXPECT_EQ(store->GetString("k7"), std::to_string(frame - 1) + padding);
}

// ---------------------------------------------------------------------------------------------------------------
// Opening unusable files and places
// ---------------------------------------------------------------------------------------------------------------

const char* const PrefsTableSql =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
    "WITHOUT ROWID";

TEST_F(PrefStoreTest, AnUnusableFileIsMovedAsideAndACleanStoreStarted) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> prepare;
    };
    const std::vector<Case> cases = {
        {"garbage bytes with a WAL beside them",
         [](const std::string& path) {
             // Repeated text up to at least 4096 bytes, so the file is refused for its content and
             // not for being short.
             std::string junk;
             while (junk.size() < 4096)
                 junk += "this is not a database file ";
             WriteBytes(path, junk);
             WriteBytes(path + "-wal", "not a WAL either");
         }},
        {"another program's tables",
         [](const std::string& path) {
             // The tables come without a user_version, so nothing marks the file as a store.
             ExecSql(path, "CREATE TABLE players (name TEXT); INSERT INTO players VALUES ('x')");
         }},
        {"our table with other columns",
         [](const std::string& path) {
             // Version 1 claims the current layout, but the columns kind and value are absent, so
             // the version alone must not decide.
             ExecSql(path, "CREATE TABLE prefs (key TEXT, data BLOB); PRAGMA user_version = 1");
         }},
        {"damaged pages",
         [](const std::string& path) {
             {
                 // The inner block closes the store, which commits its rows before the bytes are
                 // read from the main file.
                 auto store = PrefStore::Open(path);
                 for (int i = 0; i < 3000; ++i)
                     store->SetString("key" + std::to_string(i), std::string(40, 'v'));
             }
             std::string bytes = ReadBytes(path);
             ASSERT_GT(bytes.size(), 12 * 4096u);
             // Overwrites bytes 16384 to 40959 and leaves the start of the file alone, so it still
             // looks like a database and the damage lies in its content.
             for (size_t i = 4 * 4096; i < 10 * 4096; ++i)
                 bytes[i] = static_cast<char>(0xA5);
             WriteBytes(path, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir / "prefs.sqlite3";
        const std::string moved = path + ".corrupt-1";
        c.prepare(path);
        // Taken after the damage and before the store is opened, so the moved file is compared
        // with what Open found.
        const std::string original = ReadBytes(path);
        const std::string originalWal = ReadBytes(path + "-wal");
        Log::ClearCapture();
        {
            auto store = PrefStore::Open(path);
            ASSERT_TRUE(store);
            EXPECT_FALSE(store->IsInMemory());
            EXPECT_TRUE(Log::Contains("moved it to " + moved)) << "the warning names the moved file";
            EXPECT_TRUE(store->Keys().empty());
            store->SetInt("fresh", 1);
            EXPECT_TRUE(store->Commit());
        }
        ASSERT_TRUE(fs::exists(moved));
        // Compares inside EXPECT_TRUE, so a mismatch does not print two whole binary files.
        EXPECT_TRUE(ReadBytes(moved) == original) << "the moved file is exactly as found";
        EXPECT_TRUE(ReadBytes(moved + "-wal") == originalWal);
        Log::ClearCapture();
        // Opening again must find a normal store with the new key and report nothing unusable, so
        // the file is not moved a second time.
        auto store = PrefStore::Open(path);
        EXPECT_EQ(store->Keys(), std::vector<std::string>{"fresh"});
        EXPECT_FALSE(Log::Contains("unusable"));
    }
}

TEST_F(PrefStoreTest, AMovedFileNeverReplacesAnEarlierOne) {
    // The first name is already taken, so the store has to go on to .corrupt-2 and leave the
    // earlier file's bytes alone.
    WriteBytes(DbPath() + ".corrupt-1", "from an earlier session");
    WriteBytes(DbPath(), std::string(2048, '\x7f'));
    auto store = PrefStore::Open(DbPath());
    EXPECT_FALSE(store->IsInMemory());
    EXPECT_TRUE(Log::Contains("moved it to " + DbPath() + ".corrupt-2"));
    EXPECT_EQ(ReadBytes(DbPath() + ".corrupt-1"), "from an earlier session");
    EXPECT_TRUE(ReadBytes(DbPath() + ".corrupt-2") == std::string(2048, '\x7f'));
}

TEST_F(PrefStoreTest, AnUnwritablePlaceGivesAnInMemoryStore) {
    WriteBytes(dir_ / "plain-file", "a file where a folder should be");
    // Both parents fail whoever runs the test: a regular file cannot hold a folder entry, and
    // /proc does not let a process create folders.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"parent is a regular file", dir_ / "plain-file/prefs.sqlite3"},
        {"parent cannot be created", "/proc/gh-prefs-test/prefs.sqlite3"},
    };
    for (const auto& [name, path] : cases) {
        SCOPED_TRACE(name);
        Log::ClearCapture();
        auto store = PrefStore::Open(path);
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->IsInMemory());
        EXPECT_TRUE(store->Path().empty());
        ASSERT_FALSE(Log::Captured().empty());
        // The error must be the last line logged, so no later message makes the opening look
        // successful.
        EXPECT_EQ(Log::Captured().back().level, LogLevel::Error);
        EXPECT_TRUE(Log::Contains("cannot open " + path));
        // The problem text names the path that was asked for, although Path() is empty for a store
        // in memory.
        EXPECT_NE(store->SaveProblem().find(path), std::string::npos);
        store->SetInt("coins", 3);
        EXPECT_EQ(store->GetInt("coins"), 3);
        EXPECT_FALSE(store->Commit()) << "nothing reached a file, so nothing is reported saved";
        EXPECT_FALSE(store->Checkpoint());
    }
    EXPECT_EQ(ReadBytes(dir_ / "plain-file"), "a file where a folder should be");
}

TEST_F(PrefStoreTest, CreatesMissingParentFolders) {
    // Two folder levels are missing, so creating just the last one would not be enough.
    const std::string path = dir_ / "data/gearhollow/prefs.sqlite3";
    {
        auto store = PrefStore::Open(path);
        EXPECT_FALSE(store->IsInMemory());
        EXPECT_EQ(store->Path(), path);
        store->SetInt("coins", 1);
    }
    EXPECT_TRUE(fs::exists(path));
    // The store is a temporary that closes at the end of the statement.
    EXPECT_EQ(PrefStore::Open(path)->GetInt("coins"), 1);
}

TEST_F(PrefStoreTest, RowsOfUnknownKindAreSkippedNotFatal) {
    // One row is good and three are not: kind 9 is unknown, 'x' is text under the int kind, and
    // 9999999999 is beyond the int limit of 2147483647.
    ExecSql(DbPath(),
            std::string(PrefsTableSql) +
                "; INSERT INTO prefs VALUES ('good', 0, 5), ('badKind', 9, 1), ('intAsText', 0, 'x'), "
                "('tooBig', 0, 9999999999); PRAGMA user_version = 1");
    auto store = PrefStore::Open(DbPath());
    EXPECT_FALSE(store->IsInMemory());
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"good"});
    EXPECT_TRUE(Log::Contains("skipped 3 unreadable rows"));
}

// ---------------------------------------------------------------------------------------------------------------
// Stores that cannot be written, and damaged ones
// ---------------------------------------------------------------------------------------------------------------

// One case at a time: a saved game damaged or locked one way, opened, played on and closed. Whatever the
// case, nothing crashes, the case is logged, the save itself is never lost (it is read, or moved aside byte
// for byte), and nothing outside it changes: the folder's other files and a store in the next folder stay
// whole.
TEST_F(PrefStoreTest, LockedNewerAndDamagedStoresEachKeepTheSaveAndLogTheirCase) {
    enum class Outcome {
        ReadOnly,    // the progress loads; changes stay in memory; the file is left as found
        KeptUnread,  // nothing loads, but the file is left as found
        NewInPlace,  // nothing to keep: a new store starts in the same file
        MovedAside,  // unreadable: moved to .corrupt-1 as found, and a new store starts
    };
    // What is made unwritable. The folder counts separately because SQLite creates its -wal file
    // beside the database.
    enum class Lock { None, File, Folder };
    struct Case {
        const char* name;
        Lock lock;
        std::function<void(const std::string& path)> damage;
        Outcome outcome;
        // Part of the message expected from Open; for a store opened through OpenReadOnly it is
        // not checked.
        const char* logged;
    };
    const auto nothing = [](const std::string&) {};
    const std::vector<Case> cases = {
        {"read-only file", Lock::File, nothing, Outcome::ReadOnly, "cannot be written"},
        {"read-only folder", Lock::Folder, nothing, Outcome::ReadOnly, "cannot be written"},
        {"written by a newer version", Lock::None,
         [](const std::string& path) { ExecSql(path, "PRAGMA user_version = 7"); }, Outcome::ReadOnly,
         "a newer version of the game wrote it: user_version 7 is newer than 1"},
        {"a newer version's layout this build cannot read", Lock::None,
         [](const std::string& path) {
             // The version is newer and the value column has another name, so nothing can be read.
             // The file is still kept in place, not moved aside as damaged.
             ExecSql(path, "ALTER TABLE prefs RENAME COLUMN value TO data; PRAGMA user_version = 9");
         },
         Outcome::KeptUnread, "nor read (prefs table has unexpected columns)"},
        {"zero bytes", Lock::None, [](const std::string& path) { WriteBytes(path, ""); }, Outcome::NewInPlace,
         "is empty (0 bytes)"},
        {"zero bytes in a read-only folder", Lock::Folder,
         [](const std::string& path) { WriteBytes(path, ""); }, Outcome::KeptUnread, "is empty (0 bytes)"},
        {"garbage bytes", Lock::None,
         [](const std::string& path) { WriteBytes(path, std::string(8192, '\x5a')); }, Outcome::MovedAside,
         "is unusable (file is not a database)"},
        {"truncated", Lock::None,
         [](const std::string& path) {
             const std::string bytes = ReadBytes(path);
             WriteBytes(path, bytes.substr(0, bytes.size() / 2));
         },
         Outcome::MovedAside, "is unusable"},
    };
    // Makes a complete save without calling Commit, since closing the store at the end writes it.
    // It holds 402 keys: coin, label and 400 fillers.
    const auto save = [](const std::string& path, const std::string& label) {
        auto store = PrefStore::Open(path);
        store->SetInt("coin", 1234);
        store->SetString("label", label);
        // Enough pages that cutting the file in half loses some of them.
        for (int i = 0; i < 400; ++i)
            store->SetString(Numbered("filler", i), std::string(60, 'f'));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        TempDir neighbour;
        const std::string path = dir / "prefs.sqlite3";
        const std::string neighbourPath = neighbour / "prefs.sqlite3";
        save(path, "this one");
        save(neighbourPath, "the neighbour");
        WriteBytes(dir / "other.txt", "another file in the data folder");
        c.damage(path);
        // Read after the damage and before the lock, so later comparisons are with the file as
        // Open meets it.
        const std::string found = ReadBytes(path);

        // Stays empty for cases without a lock, so those skip the locking and count as detected.
        std::optional<Unwritable> lock;
        if (c.lock != Lock::None) lock.emplace(c.lock == Lock::File ? path : dir.Path());
        // Where no way to lock a file works for this user, the store is told; the rest of the case still
        // holds.
        const bool detected = !lock || lock->Ok();
        if (lock) RecordProperty(std::string(c.name) + " locked by", lock->How());
        Log::ClearCapture();
        {
            // OpenReadOnly brings about the state that a working lock would have led to, so the
            // checks below apply either way. The log checks are left out, as they concern what
            // Open finds by itself.
            auto store = detected ? PrefStore::Open(path) : PrefStore::OpenReadOnly(path);
            ASSERT_TRUE(store);
            if (detected) {
                EXPECT_TRUE(Log::Contains(c.logged)) << "the log names the case";
                EXPECT_TRUE(Log::Contains(path)) << "the log names the file";
            }
            const bool readOnly = c.outcome == Outcome::ReadOnly || c.outcome == Outcome::KeptUnread;
            EXPECT_EQ(store->IsReadOnly(), readOnly);
            EXPECT_EQ(store->SaveProblem().empty(), !readOnly);
            if (c.outcome == Outcome::ReadOnly) {
                EXPECT_EQ(store->GetInt("coin"), 1234);
                EXPECT_EQ(store->GetString("label"), "this one");
            } else {
                // Covers a new store as well as a file kept but not read: neither may show values
                // from the old save.
                EXPECT_FALSE(store->HasKey("coin"));
            }
            store->SetInt("coin", 99);
            store->DeleteKey("label");
            EXPECT_EQ(store->GetInt("coin"), 99) << "a change is seen at once, saved or not";
            // A read-only store takes the change in memory but must not report it as saved,
            // neither from Commit nor from Save.
            EXPECT_EQ(store->Commit(), !readOnly);
            EXPECT_EQ(store->Save(), !readOnly);
        }
        // Looked for after the block, so a message logged while the store closes counts too.
        if (c.outcome == Outcome::ReadOnly || c.outcome == Outcome::KeptUnread) {
            EXPECT_TRUE(Log::Contains("changes were not saved"));
        }
        // The lock ends before the files are examined, because the checks below open the path
        // again and expect it to be writable.
        lock.reset();

        switch (c.outcome) {
            case Outcome::ReadOnly:
            case Outcome::KeptUnread:
                // Compared before the path is opened again, so nothing but the store under test
                // could have changed the bytes.
                EXPECT_TRUE(ReadBytes(path) == found) << "the file is left exactly as found";
                EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
                break;
            case Outcome::NewInPlace:
                EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
                EXPECT_EQ(PrefStore::Open(path)->GetInt("coin"), 99) << "the new store is written";
                break;
            case Outcome::MovedAside:
                EXPECT_TRUE(ReadBytes(path + ".corrupt-1") == found) << "moved aside as found";
                EXPECT_EQ(PrefStore::Open(path)->GetInt("coin"), 99) << "the new store is written";
                break;
        }
        if (c.outcome == Outcome::ReadOnly && c.lock != Lock::None) {
            // The 99 set above lived in memory alone, so the old 1234 must be back.
            EXPECT_EQ(PrefStore::Open(path)->GetInt("coin"), 1234) << "once writable, the save is as it was";
        }
        EXPECT_EQ(ReadBytes(dir / "other.txt"), "another file in the data folder");
        auto other = PrefStore::Open(neighbourPath);
        EXPECT_EQ(other->GetInt("coin"), 1234);
        EXPECT_EQ(other->GetString("label"), "the neighbour");
        // All 402 keys of the neighbour must be there: coin, label and 400 fillers.
        EXPECT_EQ(other->Keys().size(), 402u);
    }
}

}  // namespace
}  // namespace engine
