/*
 * Runs console scripts that press keys, tilt the stick and move the mouse, then checks what a
 * component in a running scene sees of them. RunScript hands the text to a console whose commands
 * change the static Input state, and the runtime frame after it lets the recorder add one string
 * per Update. The tests compare those strings, the console's text and its exit code. Input is
 * shared by the whole process, so it is reset around each test.
 */
#include "engine/input/InputConsoleCommands.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/automation/Console.h"
#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using engine::Input;

// Writes down, each frame, what the game would see of the F5 key and the stick.
class InputRecorder : public engine::Component {
  public:
    void Update() override {
        // Down is asked before held, because a key that was just pressed can be both, and the
        // press is what matters here.
        std::string f = Input::GetKeyDown("F5") ? "down" : Input::GetKey("F5") ? "held" : "-";
        if (Input::GetKeyUp("F5")) f += " up";
        const engine::Vec2 s = Input::VirtualStick();
        // to_string writes six decimals and substr cuts without rounding, so 1 reads "1.00" and
        // 0.707107 reads "0.70".
        frames.push_back(f + " (" + std::to_string(s.x).substr(0, 4) + "," +
                         std::to_string(s.y).substr(0, 4) + ")");
    }
    std::vector<std::string> frames;
};

class InputConsoleCommandsTest : public testsupport::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        Input::Reset();
        recorder = runtime->CreateObject("Recorder")->AddComponent<InputRecorder>();
    }
    void TearDown() override {
        Input::Reset();
        RuntimeFixture::TearDown();
    }
    // Runs a script the way the app loop does: input frame, console, runtime frame.
    void RunScript(const std::string& script, int maxFrames = 20) {
        engine::Console console(*runtime, engine::ConsoleInput::FromText(script), out);
        engine::RegisterInputConsoleCommands(console);
        for (int i = 0; i < maxFrames; ++i) {
            Input::BeginFrame();
            console.Update();
            // Leaving before Frames(1) means commands that end a script are not recorded, and
            // their one-frame edges are still readable afterwards.
            if (console.Finished()) break;
            Frames(1);
        }
        exitCode = console.ExitCode();
    }

    InputRecorder* recorder = nullptr;
    std::ostringstream out;
    // Starts at neither 0 nor 1, so a test that never ran a script cannot pass for one that did.
    int exitCode = -1;
};

TEST_F(InputConsoleCommandsTest, KeyPressesForExactlyOneFrame) {
    RunScript("key F5\nframes 2\nkey F5 down\nframes 1\nkey F5 up\nframes 1\n");
    const std::vector<std::string> expected = {
        "down (0.00,0.00)",  // key F5: pressed for this frame...
        "- up (0.00,0.00)",  // ...and released before the next; `frames 2` runs this frame and the next
        "- (0.00,0.00)",
        "down (0.00,0.00)",  // key F5 down; frames 1
        "- up (0.00,0.00)",  // key F5 up; frames 1
    };
    EXPECT_EQ(recorder->frames, expected);
    EXPECT_EQ(exitCode, 0) << out.str();
}

TEST_F(InputConsoleCommandsTest, StickHoldsUntilRelease) {
    // Held beneath the script stick, so the third frame shows whether release hands control back
    // to the keys.
    Input::FeedKey("W", true);
    RunScript("stick 1 0\nframes 2\nrelease\nframes 1\nstick 3 4\n");
    ASSERT_EQ(recorder->frames.size(), 3u);
    EXPECT_EQ(recorder->frames[0], "- (1.00,0.00)");
    EXPECT_EQ(recorder->frames[1], "- (1.00,0.00)");
    EXPECT_EQ(recorder->frames[2], "- (0.00,1.00)") << "the held W steers again";
    EXPECT_NE(out.str().find("ok 5 stick 3 4 = (0.6, 0.8)"), std::string::npos) << out.str();
}

TEST_F(InputConsoleCommandsTest, PointerPressesMovesAndReleasesTheMouse) {
    RunScript("pointer down 10 20\nframes 1\npointer move 30 40\nframes 1\npointer up 35 45\n");
    EXPECT_EQ(exitCode, 0) << out.str();
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), engine::Vec2(35, 45));
    EXPECT_EQ(Input::PointerPressPosition(), engine::Vec2(10, 20));
}

TEST_F(InputConsoleCommandsTest, BadArgumentsFailTheScript) {
    const struct {
        const char* line;
    } cases[] = {{"stick 1"},          {"stick a b"},     {"stick 1 nan"},     {"stick 1 2 3"},
                 {"release now"},      {"key"},           {"key F5 sideways"}, {"pointer down 1"},
                 {"pointer drag 1 2"}, {"pointer up x 2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The stream outlives each run; an old FAIL line would otherwise satisfy the next case.
        out.str("");
        RunScript(std::string(c.line) + "\n");
        EXPECT_EQ(exitCode, 1);
        EXPECT_NE(out.str().find("FAIL line 1"), std::string::npos) << out.str();
    }
}

}  // namespace
