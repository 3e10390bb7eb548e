// The console's drive-to: the controlled truck is driven along a path round the obstacles onto an object
// through the joystick and stops there, fails at once when no path reaches it, or gives up at the time-out
// saying where it got stuck. Frames of 1/60 s, as scripts run headless.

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
        Block("Wall", {0, 1.5f, -12}, {40, 3, 1});
        Frames(2);
    }
    void Marker(const char* name, Vec3 at) { runtime->CreateObject(name)->transform().SetPosition(at); }
    engine::GameObject* Block(const char* name, Vec3 at, Vec3 size) {
        engine::GameObject* go = runtime->CreateObject(name);
        go->transform().SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->size = size;
        return go;
    }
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

TEST_F(TruckDriveToTest, DrivesRoundAWallOntoATargetBehindIt) {
    const std::string out = Run("drive-to BehindWall 40\n");
    EXPECT_EQ(exitCode, 0) << out;
    EXPECT_NE(out.find("ok 1 drive-to BehindWall 40 = arrived in "), std::string::npos) << out;
    EXPECT_LT(DistanceTo("BehindWall"), 1.2f);
    // Round the wall's end, not through it.
    EXPECT_LT(HeadOf(truck)->transform().Position().z, -12.0f);
    EXPECT_FALSE(engine::Input::ScriptStick().has_value());
}

TEST_F(TruckDriveToTest, TheTimeOutEndsADriveSayingWhereTheTruckIs) {
    const double start = runtime->clock().Time();
    const std::string out = Run("drive-to BehindWall 2\nlog never reached\n");
    EXPECT_EQ(exitCode, 1) << out;
    EXPECT_NE(out.find("FAIL line 1: drive-to BehindWall 2: not there after 2.0 s: truck at ("),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("from 'BehindWall' at (0.00, -18.00)"), std::string::npos) << out;
    EXPECT_EQ(out.find("never reached"), std::string::npos) << out;
    EXPECT_NEAR(runtime->clock().Time() - start, 2.0, 0.05);
    EXPECT_GT(DistanceTo("BehindWall"), 4.0f);
    EXPECT_FALSE(engine::Input::ScriptStick().has_value());
}

TEST_F(TruckDriveToTest, ATargetNoPathReachesFailsAtOnceInOneLine) {
    // A marker in a pen of walls, one in the middle of a solid block (a building), and one so close to the
    // block's face that the truck's body does not fit on it, but does within arrival distance of it.
    Marker("Penned", {20, 0, 20});
    Block("PenNorth", {20, 1, 25}, {10, 2, 0.4f});
    Block("PenSouth", {20, 1, 15}, {10, 2, 0.4f});
    Block("PenEast", {25, 1, 20}, {0.4f, 2, 10});
    Block("PenWest", {15, 1, 20}, {0.4f, 2, 10});
    Block("Building", {-20, 2, 20}, {10, 4, 8});
    Marker("InBuilding", {-20, 0, 20});
    Marker("AtBuildingFace", {-20, 0, 15.2f});  // 0.8 m from the face
    Frames(1);
    struct Case {
        std::string script;
        std::string says;
    };
    const Case cases[] = {
        {"drive-to Penned\n",
         "FAIL line 1: drive-to Penned: no way to 'Penned' from (0.00, 0.00): its ground is cut off from the "
         "start"},
        {"drive-to InBuilding 60\n",
         "FAIL line 1: drive-to InBuilding 60: no way to 'InBuilding' from (0.00, 0.00): it stands inside an "
         "obstacle"},
    };
    for (const Case& c : cases) {
        const double start = runtime->clock().Time();
        const std::string out = Run(c.script + "log never reached\n");
        EXPECT_EQ(exitCode, 1) << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        EXPECT_EQ(out.find("never reached"), std::string::npos) << out;
        EXPECT_LT(runtime->clock().Time() - start, 0.1);
        EXPECT_FALSE(engine::Input::ScriptStick().has_value());
        EXPECT_LT(glm::length(HeadOf(truck)->transform().Position()), 0.05f);
    }
    // The ground the truck's body fits on nearest the marker is the goal.
    const std::string out = Run("drive-to AtBuildingFace 30\n");
    EXPECT_EQ(exitCode, 0) << out;
    EXPECT_NE(out.find("= arrived in "), std::string::npos) << out;
    EXPECT_LT(DistanceTo("AtBuildingFace"), 2.0f);
}

TEST_F(TruckDriveToTest, ABuildingPutUpMidDriveIsDrivenRound) {
    // The building goes up while the truck is on its way: the drive plans again and goes round it.
    Marker("Far", {0, 0, 40});
    engine::GameObject* building = Block("NewBuilding", {0, 2, 20}, {16, 4, 6});
    building->SetActive(false);
    const engine::Ref<engine::GameObject> put(building);
    runtime->scheduler().Delay(truck, 1.0, [put] {
        if (engine::GameObject* b = put.Get()) b->SetActive(true);
    });
    const std::string out = Run("drive-to Far 40\n");
    EXPECT_EQ(exitCode, 0) << out;
    EXPECT_NE(out.find("ok 1 drive-to Far 40 = arrived in "), std::string::npos) << out;
    EXPECT_LT(DistanceTo("Far"), 1.2f);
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

TEST_F(TruckDriveToTest, ATurnOnTheSpotKeepsTheWayItStarted) {
    // A target dead behind wavers from side to side by a hair as the rig jitters: the turn must not follow
    // it, or the truck rocks on the spot and never comes round.
    int turnSide = 0;
    const Vec2 first = DriveToCommand::SteerTowards({0, 0, 0}, {0, 0, 1}, {0.01f, 0, -8}, turnSide);
    for (int i = 0; i < 6; ++i) {
        const float hair = i % 2 == 0 ? -0.01f : 0.01f;
        const Vec2 got = DriveToCommand::SteerTowards({0, 0, 0}, {0, 0, 1}, {hair, 0, -8}, turnSide);
        EXPECT_EQ(got, first) << "step " << i;
    }
    EXPECT_EQ(first, Vec2(1, 0));
    // It goes on past the angle where a fresh turn would drive on, and ends once the target is ahead.
    const Vec3 heading(-std::sin(0.5f), 0, std::cos(0.5f));  // 29 degrees left of the target
    const Vec2 right(heading.z, -heading.x);
    const Vec2 turning = DriveToCommand::SteerTowards({0, 0, 0}, heading, {0, 0, 30}, turnSide);
    EXPECT_NEAR(turning.x, right.x, 1e-4f);
    EXPECT_NEAR(turning.y, right.y, 1e-4f);
    int fresh = 0;
    const Vec2 driving = DriveToCommand::SteerTowards({0, 0, 0}, heading, {0, 0, 30}, fresh);
    EXPECT_NEAR(driving.y, 1, 1e-4f);
    EXPECT_EQ(fresh, 0);
    const Vec2 ahead = DriveToCommand::SteerTowards({0, 0, 0}, {0, 0, 1}, {0, 0, 30}, turnSide);
    EXPECT_EQ(turnSide, 0);
    EXPECT_NEAR(ahead.y, 1, 1e-4f);
    // A corner on the way is taken at full stick.
    int corner = 0;
    EXPECT_NEAR(glm::length(DriveToCommand::SteerTowards({0, 0, 0}, {0, 0, 1}, {0, 0, 2}, corner, false)), 1,
                1e-4f);
}

}  // namespace
