// The console's `cars [LOT]` and `spawn-car`, run as scripts on the game scene: a line per car with where it
// is, lot cars' fields read by path, and refusals that change nothing.

#include "game/parking/CarsCommand.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/automation/Console.h"
#include "engine/automation/ConsoleInput.h"
#include "tests/game/parking/ParkingFixture.h"

namespace {

// Every script gets a console of its own on the scene the fixture keeps running, so cars and lots
// left by one script are still there for the next. A test reads the printed text from the return
// value and the outcome from exitCode.
class CarsCommandTest : public testsupport::ParkingFixture {
  protected:
    std::string Run(const std::string& script) {
        std::ostringstream out;
        engine::Console console(*runtime, engine::ConsoleInput::FromText(script), out);
        game::CarsCommand::Register(console);
        // A frame passes between two updates, so the scene moves on while the script runs. The
        // limit of 600 ends a script that does not finish, and its text is still returned for the
        // failure message.
        for (int frame = 0; frame < 600 && !console.Finished(); ++frame) {
            console.Update();
            if (!console.Finished()) Frames(1);
        }
        exitCode = console.ExitCode();
        return out.str();
    }
    // Starts at neither 0 nor 1, the two codes the tests expect, so a check made before a run
    // fails.
    int exitCode = -1;
};

TEST_F(CarsCommandTest, ListsLotCarsAndTheirFieldsByPath) {
    // Two spaces, one per spawned car: the paths in the script expect the first car in ParkingOut1
    // and the second in ParkingOut2.
    Buy(Spaces("WashFactory1", "ParkingOut", 2));
    const std::string out =
        Run("spawn-car Otter-6-teal WashFactory1ParkingOut Painted\n"
            "spawn-car Flora-8-blue WashFactory1ParkingOut Sticked Wave\n"
            "cars WashFactory1ParkingOut\n"
            "expect WashFactory1.ParkingOut1/CarPath/Otter-6-teal CarItem.carStatus == Painted\n"
            "expect WashFactory1.ParkingOut2/CarPath/Flora-8-blue CarItem.IsWaitingForTransfer == true\n"
            "expect WashFactory1.ParkingOut2/CarPath/Flora-8-blue CarItem.theStickerName == Wave\n"
            "get WashFactory1.ParkingOut1/CarPath/Otter-6-teal CarItem.price\n"
            "cars\n");
    EXPECT_EQ(exitCode, 0) << out;
    EXPECT_NE(out.find("cars WashFactory1ParkingOut = 2 cars\n  Otter-6-teal Painted - "), std::string::npos)
        << out;
    EXPECT_NE(out.find(" WashFactory1ParkingOut/WashFactory1.ParkingOut1\n  Flora-8-blue Sticked Wave "),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("cars = 2 cars"), std::string::npos) << out;
}

TEST_F(CarsCommandTest, RefusesUnknownLotsModelsStatusesAndFullLots) {
    // The bought space in Sold1 stays free, so the refusals aimed at that lot come from the model
    // or the status and not from a lack of room.
    Buy(Spaces("Sold1", "ParkingIn", 1));
    struct Case {
        const char* script;
        const char* reason;
    };
    for (const Case& c : {Case{"cars Nowhere\n", "unknown lot 'Nowhere'; the lots are JunkYard1ParkingOut"},
                          Case{"spawn-car Gone-1 Sold1ParkingIn\n", "unknown model 'Gone-1'"},
                          Case{"spawn-car Halley Sold1ParkingIn\n", "unknown model 'Halley'"},
                          Case{"spawn-car Otter-6-teal Nowhere\n", "unknown lot 'Nowhere'"},
                          Case{"spawn-car Otter-6-teal Sold1ParkingIn Shiny\n", "'Shiny' is no car status"},
                          Case{"spawn-car Otter-6-teal WashFactory1ParkingIn\n", "is full"},
                          Case{"spawn-car Otter-6-teal\n", "MODEL LOT|trailer"}}) {
        const std::string out = Run(c.script);
        EXPECT_EQ(exitCode, 1) << c.script;
        EXPECT_NE(out.find(c.reason), std::string::npos) << out;
    }
    // All seven scripts ran on the same scene, so one car left by any of them shows here, even one
    // created before its refusal and not parked.
    EXPECT_EQ(Lot("Sold1ParkingIn")->CurrentCount, 0);
    EXPECT_TRUE(runtime->FindObjectsOfType<game::CarItem>(true).empty());
}

}  // namespace
