// The console's `parts [STORAGE]`: one line of counts by kind, found by record key, object name or parent
// name, with refusals that name the storages there are.

#include "game/parts/PartsCommand.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/automation/Console.h"
#include "engine/automation/ConsoleInput.h"
#include "tests/game/parts/PartsFixture.h"

namespace {

using game::CarPartName;

// Feeds script text to a real console over three storages and checks the printed text together
// with the exit code. SetUp builds the storages, Run plays a script to its end against the same
// runtime, and each test then searches the output for the expected piece. Storages keep their
// contents between runs within one test, while each run gets a console of its own.
class PartsCommandTest : public testsupport::PartsFixture {
  protected:
    void SetUp() override {
        PartsFixture::SetUp();
        // Two paints and five engines, landed before Truck returns, which gives the 7/20 without
        // an in-flight note in the tests below.
        Truck("CrashTruck",
              {CarPartName::Paint, CarPartName::Engine, CarPartName::Engine, CarPartName::Engine,
               CarPartName::Paint, CarPartName::Engine, CarPartName::Engine});
        Truck("SuperCrashTruck");
        // Key, object name and parent name all differ here, so each way of finding a storage can
        // be tested on its own. For the trucks, key and parent name are the same word.
        Storage("Stack", runtime->CreateObject("PartDepot"), "DepotStack", 48);
    }
    std::string Run(const std::string& script) {
        std::ostringstream out;
        engine::Console console(*runtime, engine::ConsoleInput::FromText(script), out);
        game::PartsCommand::Register(console);
        // The console and the game advance in turn, since a script that waits needs frames to
        // pass. The limit of 100 rounds ends the test even if a script never finishes. No frame
        // runs after the last command, so parts it launched are still flying when Run returns.
        for (int frame = 0; frame < 100 && !console.Finished(); ++frame) {
            console.Update();
            if (!console.Finished()) Frames(1);
        }
        exitCode = console.ExitCode();
        return out.str();
    }
    int exitCode = -1;
};

TEST_F(PartsCommandTest, PrintsTheCountsOfTheStorageNamedByKeyObjectOrParent) {
    struct Case {
        const char* script;
        const char* line;
    };
    // The number after the slash is the storage's capacity, not the slots of its grid. The bare
    // command lists storages in the order SetUp made them.
    for (const Case& c : {Case{"parts CrashTruck\n", "parts CrashTruck = Paint 2, Engine 5, Tire 0 (7/20)"},
                          Case{"parts DepotStack\n", "= Paint 0, Engine 0, Tire 0 (0/48)"},
                          Case{"parts Stack\n", "= Paint 0, Engine 0, Tire 0 (0/48)"},
                          Case{"parts PartDepot\n", "= Paint 0, Engine 0, Tire 0 (0/48)"},
                          Case{"parts\n",
                               "= 3 storages\n  CrashTruck: Paint 2, Engine 5, Tire 0 (7/20)\n"
                               "  SuperCrashTruck: Paint 0, Engine 0, Tire 0 (0/20)\n"
                               "  DepotStack: "}}) {
        const std::string out = Run(c.script);
        EXPECT_EQ(exitCode, 0) << out;
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
    }
}

TEST_F(PartsCommandTest, PartsStillFlyingAreCountedAndNamed) {
    game::CarpartStorage* bed = game::PartsCommand::Find(*runtime, "SuperCrashTruck").front();
    // No frame passes between this call and the command, so both parts are still in the air, yet
    // already count towards the 2/20.
    ASSERT_TRUE(bed->TryCreateAndStoreItem(CarPartName::Tire, {0, 0, 0}, 2));
    const std::string out = Run("parts SuperCrashTruck\n");
    EXPECT_NE(out.find("= Paint 0, Engine 0, Tire 2 (2/20, 2 in flight)"), std::string::npos) << out;
}

TEST_F(PartsCommandTest, RefusesAnUnknownOrAmbiguousName) {
    struct Case {
        const char* script;
        const char* reason;
    };
    // Both truck beds are objects called CarpartStorage, which makes that name ambiguous. None is
    // refused although it is a CarPartName value, and 2x although it starts with a digit: the
    // whole word has to be a number.
    for (const Case& c :
         {Case{"parts Nowhere\n",
               "unknown part storage 'Nowhere'; the storages are CrashTruck, SuperCrashTruck, "
               "DepotStack"},
          Case{"parts CarpartStorage\n",
               "'CarpartStorage' names 2 part storages: CrashTruck, SuperCrashTruck"},
          Case{"parts A B\n", "[STORAGE]"},
          Case{"parts-add Nowhere Tire\n", "unknown part storage 'Nowhere'"},
          Case{"parts-add PartDepot Wheel\n", "'Wheel' is no part kind (Paint, Engine or Tire)"},
          Case{"parts-add PartDepot None\n", "'None' is no part kind"},
          Case{"parts-add PartDepot Tire 0\n", "'0' is no count of 1 or more"},
          Case{"parts-add PartDepot Tire 2x\n", "'2x' is no count of 1 or more"},
          Case{"parts-add PartDepot\n", "STORAGE KIND [COUNT]"}}) {
        const std::string out = Run(c.script);
        EXPECT_EQ(exitCode, 1) << c.script;
        EXPECT_NE(out.find(c.reason), std::string::npos) << out;
    }
    // Several of the refused commands named this storage correctly and failed on a later argument;
    // none may have added a part first.
    EXPECT_EQ(game::PartsCommand::Find(*runtime, "PartDepot").front()->GetItemStoredCount(), 0);
}

TEST_F(PartsCommandTest, PartsAddFillsTheFreeSlotsAndRefusesAFullStorage) {
    // Seven of 20 places are taken, so asking for 20 tires makes 13 and still counts as success.
    // The last command finds no room at all, and that refusal sets the exit code to 1.
    const std::string out =
        Run("parts-add CrashTruck Tire 20\n"
            "wait 1\n"
            "parts CrashTruck\n"
            "parts-add CrashTruck Paint\n");
    EXPECT_EQ(exitCode, 1) << out;
    EXPECT_NE(out.find("= 13 Tire into CrashTruck: Paint 2, Engine 5, Tire 13 (20/20, 13 in flight)"),
              std::string::npos)
        << out;
    // The bracket closing right after 20/20 shows that the wait was long enough for all 13 to
    // land.
    EXPECT_NE(out.find("= Paint 2, Engine 5, Tire 13 (20/20)"), std::string::npos) << out;
    EXPECT_NE(out.find("the part storage CrashTruck is full"), std::string::npos) << out;
}

}  // namespace
