// The console's drive-to: the controlled truck is driven onto an object through the joystick and stops
// there, or gives up at the time-out saying where it got stuck. Frames of 1/60 s, as scripts run headless.

#include "game/vehicles/DriveToCommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "engine/automation/Console.h"
#include "engine/automation/ConsoleInput.h"
#include "tests/game/vehicles/TruckFixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::DriveToCommand;

class TruckDriveToTest : public vehiclestest::TruckFixture {
  protected:
    void SetUp() override {
        TruckFixture::SetUp();
        truck = Spawn("Truck1");
        ASSERT_NE(truck, nullptr);
        Marker("Marker", {8, 0, 20});
        Marker("BackMarker", {-5, 0, -6});
        Marker("BehindWall", {0, 0, -18});
        engine::GameObject* wall = runtime->CreateObject("Wall");
        wall->transform().SetPosition({0, 1.5f, -12});
        wall->AddComponent<engine::BoxCollider>()->size = {40, 3, 1};
        Frames(2);
    }
    void Marker(const char* name, Vec3 at) { runtime->CreateObject(name)->transform().SetPosition(at); }
    // Runs `script` to its end with the game's console commands, one frame after each command that waits.
    std::string Run(const std::string& script) {
        std::ostringstream out;
        engine::Console console(*runtime, engine::ConsoleInput::FromText(script), out);
        console.RegisterProvidedCommands();
        for (int frame = 0; frame < 6000 && !console.Finished(); ++frame) {
            console.Update();
            if (!console.Finished()) Frames(1);
        }
        exitCode = console.ExitCode();
        return out.str();
    }
    float DistanceTo(const char* name) const {
        const Vec3 a = HeadOf(truck)->transform().Position();
        const Vec3 b = runtime->Find(name)->transform().Position();
        return std::hypot(a.x - b.x, a.z - b.z);
    }

    engine::GameObject* truck = nullptr;
    int exitCode = -1;
};

TEST_F(TruckDriveToTest, DrivesOntoAMarkerAndStopsThere) {
    const std::string out = Run("drive-to Marker 30\nwait 1\ndrive-to BackMarker\n");
    EXPECT_EQ(exitCode, 0) << out;
    EXPECT_NE(out.find("ok 1 drive-to Marker 30 = arrived in "), std::string::npos) << out;
    EXPECT_NE(out.find("ok 3 drive-to BackMarker = arrived in "), std::string::npos) << out;
    EXPECT_LT(DistanceTo("BackMarker"), 1.2f);
    EXPECT_FALSE(engine::Input::ScriptStick().has_value());
    EXPECT_FALSE(joystick->IsDrag());
    // Let go, the truck stays put.
    const Vec3 at = HeadOf(truck)->transform().Position();
    Frames(60);
    EXPECT_NEAR(glm::length(HeadOf(truck)->transform().Position() - at), 0, 1e-3f);
}

TEST_F(TruckDriveToTest, AWallInTheWayEndsTheDriveAtTheTimeOut) {
    const double start = runtime->clock().Time();
    const std::string out = Run("drive-to BehindWall 6\nlog never reached\n");
    EXPECT_EQ(exitCode, 1) << out;
    EXPECT_NE(out.find("FAIL line 1: drive-to BehindWall 6: not there after 6.0 s: truck at ("),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("from 'BehindWall' at (0.00, -18.00)"), std::string::npos) << out;
    EXPECT_EQ(out.find("never reached"), std::string::npos) << out;
    EXPECT_NEAR(runtime->clock().Time() - start, 6.0, 0.05);
    EXPECT_GT(DistanceTo("BehindWall"), 4.0f);
    EXPECT_FALSE(engine::Input::ScriptStick().has_value());
}

TEST_F(TruckDriveToTest, BadArgumentsAndNoTruckFailAtOnce) {
    struct Case {
        std::string script;
        std::string says;
    };
    const Case cases[] = {
        {"drive-to\n", "FAIL line 1: drive-to: usage: drive-to OBJECT [TIMEOUT]"},
        {"drive-to Nowhere\n", "no object 'Nowhere'"},
        {"drive-to Marker soon\n", "TIMEOUT 'soon' is not a number of seconds above 0"},
        {"drive-to Marker -3\n", "TIMEOUT '-3' is not a number of seconds above 0"},
    };
    for (const Case& c : cases) {
        const std::string out = Run(c.script);
        EXPECT_EQ(exitCode, 1) << c.script;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
    }
    HeadOf(truck)->StopControl();
    std::string out = Run("drive-to Marker\n");
    EXPECT_EQ(exitCode, 1) << out;
    EXPECT_NE(out.find("no truck is under control"), std::string::npos) << out;

    // A scene with no truck at all has nothing to serve the command: not a failure.
    runtime->DestroyImmediate(truck);
    out = Run("drive-to Marker\n");
    EXPECT_EQ(exitCode, 0) << out;
    EXPECT_EQ(out, "unavailable 1 drive-to Marker\n");
    EXPECT_TRUE(engine::Log::Contains("drive-to is unavailable"));
}

TEST_F(TruckDriveToTest, SteersStraightAtTheTargetOrTurnsOnTheSpotFirst) {
    struct Case {
        const char* what;
        Vec3 target;
        Vec2 want;
    };
    // The truck stands at the origin facing +z.
    const Case cases[] = {
        {"far ahead: full stick at it", {3, 0, 30}, glm::normalize(Vec2(3, 30))},
        {"near ahead: easing off", {0, 0, 2}, {0, 0.5f}},
        {"very near: the least stick", {0, 0, 1.2f}, {0, DriveToCommand::MinStick}},
        {"far behind on the left: turn on the spot to the left", {-2, 0, -30}, {-1, 0}},
        {"near and off to the right: turn on the spot to the right", {2, 0, 4}, {1, 0}},
        {"far and a little off: drive on turning", {6, 0, 30}, glm::normalize(Vec2(6, 30))},
        {"on the spot: no stick", {0, 5, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        const Vec2 got = DriveToCommand::SteerTowards({0, 0, 0}, {0, 0, 1}, c.target);
        EXPECT_NEAR(got.x, c.want.x, 1e-4f) << c.what;
        EXPECT_NEAR(got.y, c.want.y, 1e-4f) << c.what;
    }
}

}  // namespace
