/*
 * Checks that Prefs calls reach the PrefStore handed to SetStore, and an in-memory fallback when
 * none is set. The current store is shared static state, so the fixture resets it to null around
 * each test and clears the captured log, letting counts of the fallback warning start from zero.
 * SetStore takes a raw pointer, so the tests themselves own the stores they open.
 */
#include "engine/data/Prefs.h"

#include <gtest/gtest.h>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/PrefStore.h"
#include "tests/engine/data/TempDir.h"

namespace engine {
namespace {

size_t CountLogLines(std::string_view text) {
    size_t n = 0;
    for (const LogLine& line : Log::Captured())
        n += line.text.find(text) != std::string::npos ? 1 : 0;
    return n;
}

class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Prefs::SetStore(nullptr);
        Log::ClearCapture();
    }
    void TearDown() override { Prefs::SetStore(nullptr); }
};

TEST_F(PrefsTest, WithoutAStoreValuesLiveInMemoryAndOneWarningIsLogged) {
    Prefs::SetInt("coins", 7);
    Prefs::SetString("name", "van");
    EXPECT_EQ(Prefs::GetInt("coins"), 7);
    EXPECT_EQ(Prefs::GetString("name"), "van");
    EXPECT_TRUE(Prefs::Save());
    EXPECT_TRUE(Prefs::Store().IsInMemory());
    EXPECT_EQ(CountLogLines("no preference store set"), 1u);
}

TEST_F(PrefsTest, ForwardsToTheStoreTheApplicationSet) {
    TempDir dir;
    const std::string path = dir / "prefs.sqlite3";
    {
        // This store dies with the block, so the reads further down come from a second store
        // opened on the same file and prove the values were written out.
        auto store = PrefStore::Open(path);
        Prefs::SetStore(store.get());
        EXPECT_EQ(&Prefs::Store(), store.get());
        Prefs::SetInt("coins", 1);
        Prefs::SetFloat("volume", 0.5f);
        Prefs::SetString("car", "van");
        Prefs::SetInt("temp", 1);
        Prefs::DeleteKey("temp");
        EXPECT_FALSE(Prefs::HasKey("temp"));
        EXPECT_EQ(Prefs::GetFloat("coins", -1.0f), -1.0f) << "an int read as a float gives the default";
        EXPECT_TRUE(Prefs::Save());
        EXPECT_EQ(store->PendingChanges(), 0u);
    }
    EXPECT_FALSE(Log::Contains("no preference store set"));
    auto store = PrefStore::Open(path);
    EXPECT_EQ(store->GetInt("coins"), 1);
    EXPECT_EQ(store->GetFloat("volume"), 0.5f);
    EXPECT_EQ(store->GetString("car"), "van");
    // Four keys were set and "temp" was deleted again, which leaves coins, volume and car.
    EXPECT_EQ(store->Keys().size(), 3u);
    Prefs::SetStore(store.get());
    Prefs::DeleteAll();
    EXPECT_TRUE(store->Keys().empty());
}

TEST_F(PrefsTest, ADestroyedStoreDetachesItself) {
    auto store = PrefStore::OpenInMemory();
    Prefs::SetStore(store.get());
    Prefs::SetInt("onlyInTheDestroyedStore", 4);
    // Checked before the reset, so the one warning counted at the end must come from the read
    // after the store is gone.
    EXPECT_FALSE(Log::Contains("no preference store set"));
    store.reset();
    EXPECT_EQ(Prefs::GetInt("onlyInTheDestroyedStore", -1), -1)
        << "reads go to the fallback, not the destroyed store";
    EXPECT_EQ(CountLogLines("no preference store set"), 1u);
}

}  // namespace
}  // namespace engine
