// Where the data folder is when --data-dir does not say.

#include "engine/app/AppOptions.h"

#include <gtest/gtest.h>

namespace {

// Null stands for an unset variable, kept apart from an empty one.
struct DataDirCase {
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

// An absolute XDG path wins, then an absolute home; a relative, empty or unset value falls through
// to the next choice.
TEST(AppOptionsTest, DefaultDataDir) {
    const DataDirCase cases[] = {
        {"/x/data", "/home/p", "/x/data/gearhollow"},
        {"/x/data/", "/home/p", "/x/data/gearhollow"},
        {nullptr, "/home/p", "/home/p/.local/share/gearhollow"},
        {"", "/home/p", "/home/p/.local/share/gearhollow"},
        {"relative/data", "/home/p", "/home/p/.local/share/gearhollow"},
        {nullptr, nullptr, "gearhollow-data"},
        {"", "", "gearhollow-data"},
        {nullptr, "relative", "gearhollow-data"},
    };
    for (const DataDirCase& c : cases) {
        // Building a std::string from null is undefined, so unset variables are spelled out.
        SCOPED_TRACE(std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + " " +
                     (c.home ? c.home : "(unset)"));
        EXPECT_EQ(engine::AppOptions::DefaultDataDir(c.xdgDataHome, c.home), c.expected);
    }
}

TEST(AppOptionsTest, DataDirOptionWins) {
    engine::AppOptions o;
    // Both sides read the same environment, so this holds on whatever machine runs it.
    EXPECT_EQ(o.DataDir(), engine::AppOptions::DefaultDataDir());
    o.dataDir = "/tmp/mine";
    EXPECT_EQ(o.DataDir(), "/tmp/mine");
}

}  // namespace
