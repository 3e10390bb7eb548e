// The command line: a table of good arguments and what they set, a table of bad ones and the message naming
// the problem, and options added by later services.

#include "engine/app/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::AppOptions;
using engine::CommandLine;

// The check is a predicate, so a row can also state what must stay unset, as the one where
// "--headless" is taken as a scene name does.
struct GoodCase {
    std::vector<std::string> args;
    std::function<bool(const AppOptions&)> check;
};

// The first row pins the defaults. The optional settings compare unequal to any value while unset,
// so the rows with 0 show that an explicit zero differs from leaving the option out: "--frames 0"
// sets a limit of no frames, while no --frames sets no limit.
TEST(CommandLineTest, GoodArguments) {
    const GoodCase cases[] = {
        {{},
         [](const AppOptions& o) {
             return !o.headless && o.scriptPath.empty() && !o.console && o.dataDir.empty() && !o.seed &&
                    !o.date && o.scene.empty() && !o.frames && o.contentDir.empty() && !o.sdkLevel &&
                    !o.sdkReadySeconds && !o.help && !o.version;
         }},
        {{"--headless"}, [](const AppOptions& o) { return o.headless; }},
        {{"--script", "run.script"}, [](const AppOptions& o) { return o.scriptPath == "run.script"; }},
        {{"--script=run.script"}, [](const AppOptions& o) { return o.scriptPath == "run.script"; }},
        {{"--console"}, [](const AppOptions& o) { return o.console; }},
        {{"--data-dir", "/tmp/d"}, [](const AppOptions& o) { return o.dataDir == "/tmp/d"; }},
        {{"--seed", "42"}, [](const AppOptions& o) { return o.seed == 42u; }},
        {{"--seed=0"}, [](const AppOptions& o) { return o.seed == 0u; }},
        {{"--seed", "18446744073709551615"}, [](const AppOptions& o) { return o.seed == UINT64_MAX; }},
        {{"--date", "2024-02-29"},
         [](const AppOptions& o) {
             // 2024 is a leap year, so this day exists; the table of bad arguments has the same
             // day in 2023, which is refused.
             return o.date == engine::Date{2024, 2, 29};
         }},
        {{"--scene", "GameScene"}, [](const AppOptions& o) { return o.scene == "GameScene"; }},
        {{"--frames", "0"}, [](const AppOptions& o) { return o.frames == 0u; }},
        {{"--frames", "600"}, [](const AppOptions& o) { return o.frames == 600u; }},
        {{"--content", "/c"}, [](const AppOptions& o) { return o.contentDir == "/c"; }},
        {{"--sdk-level", "-1"}, [](const AppOptions& o) { return o.sdkLevel == -1; }},
        {{"--sdk-level", "24"}, [](const AppOptions& o) { return o.sdkLevel == 24; }},
        {{"--sdk-ready", "12.5"}, [](const AppOptions& o) { return o.sdkReadySeconds == 12.5; }},
        {{"--sdk-ready=0"}, [](const AppOptions& o) { return o.sdkReadySeconds == 0.0; }},
        {{"--help"}, [](const AppOptions& o) { return o.help; }},
        {{"--version"}, [](const AppOptions& o) { return o.version; }},
        // A value may look like an option; the later of two settings wins.
        {{"--scene", "--headless"},
         [](const AppOptions& o) { return o.scene == "--headless" && !o.headless; }},
        {{"--frames", "1", "--frames", "2"}, [](const AppOptions& o) { return o.frames == 2u; }},
        {{"--headless", "--script", "s", "--data-dir", "d", "--seed", "7", "--date", "2026-12-31", "--frames",
          "3"},
         [](const AppOptions& o) {
             // Options with and without values are mixed here, to show that each one takes exactly
             // its own arguments and leaves the next in place.
             return o.headless && o.scriptPath == "s" && o.dataDir == "d" && o.seed == 7u &&
                    o.date == engine::Date{2026, 12, 31} && o.frames == 3u;
         }},
    };
    // One const parser serves all rows, so nothing from one Parse may carry over into the next.
    const CommandLine commandLine;
    for (const GoodCase& c : cases) {
        std::string joined;
        for (const auto& a : c.args)
            joined += a + " ";
        // Names the failing row by its arguments; the row without arguments gives an empty trace.
        SCOPED_TRACE(joined);
        const CommandLine::Result r = commandLine.Parse(c.args);
        // The options mean something only after a successful parse. A failure here leaves the
        // test, so the rows after it are not tried.
        ASSERT_TRUE(r.Ok()) << r.error;
        EXPECT_TRUE(c.check(r.options));
    }
}

struct BadCase {
    std::vector<std::string> args;
    // Compared as a whole, so any change to the wording of a message has to be made here too.
    const char* error;
};

// An argument is split at "=" before the lookup, so "--bogus=1" is reported as '--bogus'. The word
// in brackets after "needs a value" is the option's own placeholder. A value may start with a
// dash, so "--seed -1" gets as far as the number check and fails there. 18446744073709551616 is
// one more than the largest 64-bit value and is refused instead of wrapping to 0. "nan" is refused
// because it lies in no range.
TEST(CommandLineTest, BadArgumentsNameTheProblem) {
    const BadCase cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"-h"}, "unexpected argument '-h'"},
        {{"--"}, "unexpected argument '--'"},
        {{"--seed"}, "--seed needs a value (N)"},
        {{"--headless", "--script"}, "--script needs a value (FILE)"},
        {{"--seed", "-1"}, "--seed: '-1' is not a whole number"},
        {{"--seed", "+5"}, "--seed: '+5' is not a whole number"},
        {{"--seed", "12x"}, "--seed: '12x' is not a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed: '18446744073709551616' is not a whole number"},
        {{"--frames", "ten"}, "--frames: 'ten' is not a whole number"},
        {{"--frames="}, "--frames: '' is not a whole number"},
        {{"--date", "2023-02-29"}, "--date: '2023-02-29' is not a date (YYYY-MM-DD)"},
        {{"--date", "29/02/2024"}, "--date: '29/02/2024' is not a date (YYYY-MM-DD)"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--scene", ""}, "--scene: an empty value"},
        {{"--data-dir="}, "--data-dir: an empty value"},
        {{"--script", "s", "--console"}, "--script and --console cannot be used together"},
        {{"--sdk-level", "-2"}, "--sdk-level: '-2' is not -1 or a level from 0 to 1000"},
        {{"--sdk-level", "29.5"}, "--sdk-level: '29.5' is not -1 or a level from 0 to 1000"},
        {{"--sdk-ready", "-1"}, "--sdk-ready: '-1' is not a number of seconds from 0 to 86400"},
        {{"--sdk-ready", "nan"}, "--sdk-ready: 'nan' is not a number of seconds from 0 to 86400"},
        {{"--sdk-ready", "10s"}, "--sdk-ready: '10s' is not a number of seconds from 0 to 86400"},
    };
    const CommandLine commandLine;
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.error);
        const CommandLine::Result r = commandLine.Parse(c.args);
        EXPECT_EQ(r.error, c.error);
    }
}

// An added option consists of its name, the placeholder for its value, its help text and a
// function that applies the value. That function returns false and fills in the error to refuse a
// value.
TEST(CommandLineTest, LaterServicesAddAndReplaceOptions) {
    CommandLine commandLine;
    std::string screenshot;
    commandLine.Add({"--screenshot", "FILE", "write a PNG of a rendered frame",
                     [&screenshot](AppOptions&, const std::string& value, std::string&) {
                         // The value goes to a local of the test and not into AppOptions, so a
                         // service can keep its own setting. The captured string must outlive
                         // every Parse that may reach this function.
                         screenshot = value;
                         return true;
                     }});
    // This name is already taken by a built-in option, and adding it again replaces that one. The
    // new function refuses everything, so even "3", which the built-in accepts, now fails.
    commandLine.Add({"--frames", "N", "replaced", [](AppOptions&, const std::string&, std::string& error) {
                         error = "refused";
                         return false;
                     }});
    EXPECT_TRUE(commandLine.Parse({"--screenshot", "shot.png", "--headless"}).Ok());
    EXPECT_EQ(screenshot, "shot.png");
    // The function supplies just "refused"; Parse puts the option's name in front.
    EXPECT_EQ(commandLine.Parse({"--frames", "3"}).error, "--frames: refused");
    const std::string help = commandLine.HelpText();
    // The help is built from the registered options, with the name and placeholder joined by a
    // space, so additions and replacements both show up in it.
    EXPECT_NE(help.find("--screenshot FILE"), std::string::npos) << help;
    EXPECT_NE(help.find("replaced"), std::string::npos) << help;
}

TEST(CommandLineTest, ArgvSkipsTheProgramName) {
    // If the first entry were parsed as well, "gearhollow" would be refused as an unexpected
    // argument, as "stray" is above.
    const char* argv[] = {"gearhollow", "--headless", "--frames", "5"};
    // The count of 4 includes the program name, which leaves three arguments to parse. The parser
    // is a temporary that is gone after this line, so the result has to stand on its own.
    const CommandLine::Result r = CommandLine().Parse(4, argv);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 5u);
}

}  // namespace
