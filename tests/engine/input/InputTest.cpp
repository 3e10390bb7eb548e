/*
 * Feeds raw key, pointer and gamepad events into the static Input state and checks what a frame
 * would read back. BeginFrame ends the one-frame edges (down, up) but leaves held keys, held
 * buttons, the script stick and the over-UI flag alone, so events are fed after it and read before
 * the next call. VirtualStick merges the direction keys with the gamepad stick unless a script
 * stick is set, which replaces both. The state is process-wide, so the fixture resets it before
 * and after each test.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::PointerPhase;
using engine::Vec2;

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, KeyEdgesLastOneFrame) {
    // Each step feeds events after BeginFrame, then reads what the frame sees: "held down up".
    const struct {
        // Fed in order within one frame; the order matters for the tap, where the press must come
        // before the release.
        std::vector<std::pair<const char*, bool>> events;
        const char* expect;
    } frames[] = {
        {{}, "- - -"},
        {{{"F5", true}}, "held down -"},
        {{}, "held - -"},
        {{{"F5", true}}, "held - -"},  // auto-repeat is not a new press
        {{{"F5", false}}, "- - up"},
        {{}, "- - -"},
        {{{"F5", false}}, "- - -"},                    // an up without a down is ignored
        {{{"F5", true}, {"F5", false}}, "- down up"},  // tapped within one frame
        {{}, "- - -"},
    };
    int n = 0;
    for (const auto& f : frames) {
        SCOPED_TRACE("frame " + std::to_string(n++));
        Input::BeginFrame();
        for (const auto& [name, down] : f.events)
            Input::FeedKey(name, down);
        // Joins the three answers in a fixed order, so one comparison covers them all. A tap
        // inside one frame gives "- down up": the key is no longer held, yet both edges survive,
        // so a game polling once per frame does not miss it.
        const std::string seen = std::string(Input::GetKey("F5") ? "held" : "-") + " " +
                                 (Input::GetKeyDown("F5") ? "down" : "-") + " " +
                                 (Input::GetKeyUp("F5") ? "up" : "-");
        EXPECT_EQ(seen, f.expect);
    }
}

TEST_F(InputTest, KeyNamesIgnoreCaseAndKnowAliases) {
    Input::FeedKey("g", true);
    Input::FeedKey("Esc", true);
    Input::FeedKey("Enter", true);
    // An empty name must not become a key of its own; the GetKey("") check below relies on it.
    Input::FeedKey("", true);
    EXPECT_TRUE(Input::GetKey("G"));
    EXPECT_TRUE(Input::GetKeyDown("g"));
    EXPECT_TRUE(Input::GetKey("Escape"));
    EXPECT_TRUE(Input::GetKey("ESCAPE"));
    EXPECT_TRUE(Input::GetKey("Return"));
    EXPECT_FALSE(Input::GetKey("U"));
    EXPECT_FALSE(Input::GetKey(""));
    EXPECT_FALSE(Input::GetKeyDown("NotAKey"));
}

TEST_F(InputTest, ReleaseAllKeysGivesEachAnUpEdge) {
    Input::FeedKey("W", true);
    Input::FeedKey("Space", true);
    // Clears the down edges but keeps both keys held, so the release happens in a later frame than
    // the press.
    Input::BeginFrame();
    Input::ReleaseAllKeys();
    EXPECT_FALSE(Input::GetKey("W"));
    EXPECT_TRUE(Input::GetKeyUp("W"));
    EXPECT_TRUE(Input::GetKeyUp("Space"));
    EXPECT_EQ(Input::VirtualStick(), Vec2(0, 0));
}

TEST_F(InputTest, VirtualStickFromKeys) {
    // About 0.7071. W and D together make (1, 1), whose length is 1.414; scaled to length 1, each
    // part is 0.7071.
    const float d = std::sqrt(0.5f);
    const struct {
        std::vector<const char*> held;
        Vec2 stick;
    } cases[] = {
        {{}, {0, 0}},
        {{"W"}, {0, 1}},
        {{"S"}, {0, -1}},
        {{"A"}, {-1, 0}},
        {{"D"}, {1, 0}},
        {{"Up"}, {0, 1}},
        {{"Left"}, {-1, 0}},
        {{"W", "D"}, {d, d}},  // a diagonal is no faster than a straight line
        {{"Down", "Left"}, {-d, -d}},
        {{"A", "D"}, {0, 0}},
        {{"W", "Up"}, {0, 1}},  // both keys for one direction count once
        {{"W", "S", "D"}, {1, 0}},
        {{"G", "Space"}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<std::string>(c.held.begin(), c.held.end())));
        // Keys stay held until released, so without this the keys of one case would steer the
        // next.
        Input::Reset();
        for (const char* k : c.held)
            Input::FeedKey(k, true);
        const Vec2 s = Input::VirtualStick();
        EXPECT_NEAR(s.x, c.stick.x, 1e-6f);
        EXPECT_NEAR(s.y, c.stick.y, 1e-6f);
    }
}

TEST_F(InputTest, GamepadStickHasADeadZoneAndJoinsTheKeys) {
    const struct {
        Vec2 raw;
        Vec2 stick;
    } cases[] = {
        {{0.1f, 0.1f}, {0, 0}},                        // inside the dead zone
        {{0.2f, 0}, {0, 0}},                           // on its edge
        {{0.6f, 0}, {0.5f, 0}},                        // rescaled: (0.6 - 0.2) / 0.8
        {{0, -1}, {0, -1}},                            // full tilt reaches 1
        {{1, 1}, {std::sqrt(0.5f), std::sqrt(0.5f)}},  // a square gate's corner is clamped to the circle
        {{-3, std::numeric_limits<float>::quiet_NaN()}, {-1, 0}},
    };
    // No reset is needed between cases, since each one overwrites both axes. In the last, -3 is
    // limited to -1 and the NaN counts as 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.raw.x) + ", " + testing::PrintToString(c.raw.y));
        Input::FeedGamepadAxis(GamepadAxis::LeftX, c.raw.x);
        Input::FeedGamepadAxis(GamepadAxis::LeftY, c.raw.y);
        EXPECT_NEAR(Input::GamepadStick().x, c.stick.x, 1e-6f);
        EXPECT_NEAR(Input::GamepadStick().y, c.stick.y, 1e-6f);
        // With no key held, the combined stick must equal the gamepad's own.
        EXPECT_NEAR(Input::VirtualStick().x, c.stick.x, 1e-6f);
        EXPECT_NEAR(Input::VirtualStick().y, c.stick.y, 1e-6f);
    }
    // Keys and stick add up, and the sum never leaves the unit circle.
    Input::FeedGamepadAxis(GamepadAxis::LeftX, 0.6f);
    // Replaces the NaN left on this axis by the last case, so that only the 0.6 on X counts.
    Input::FeedGamepadAxis(GamepadAxis::LeftY, 0);
    Input::FeedKey("W", true);
    const Vec2 both = Input::VirtualStick();
    EXPECT_NEAR(glm::length(both), 1.0f, 1e-6f);
    // 0.6 is rescaled to 0.5 and W adds (0, 1), making (0.5, 1) with length 1.118. Scaling that to
    // length 1 keeps the ratio of x to y at 0.5.
    EXPECT_NEAR(both.x / both.y, 0.5f, 1e-6f);
    Input::FeedKey("D", true);
    EXPECT_LE(glm::length(Input::VirtualStick()), 1.0f + 1e-6f);
}

TEST_F(InputTest, GamepadButtonsAndUnplugging) {
    Input::SetGamepadConnected(true);
    Input::FeedGamepadButton(GamepadButton::A, true);
    Input::FeedGamepadAxis(GamepadAxis::LeftX, 1);
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::B));
    // Ends the press edge while the button itself stays held, which sets up the release by
    // unplugging below.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::A));
    EXPECT_FALSE(Input::GetGamepadButtonDown(GamepadButton::A));
    Input::SetGamepadConnected(false);
    EXPECT_FALSE(Input::GamepadConnected());
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A)) << "unplugging releases held buttons";
    EXPECT_EQ(Input::VirtualStick(), Vec2(0, 0)) << "and centres the stick";
}

TEST_F(InputTest, ScriptStickOverridesUntilReleased) {
    Input::FeedKey("A", true);
    // Its length is 0.5, inside the unit circle, so it comes back unchanged and can be compared
    // exactly.
    Input::SetScriptStick(Vec2(0.3f, -0.4f));
    EXPECT_EQ(Input::VirtualStick(), Vec2(0.3f, -0.4f));
    Input::SetScriptStick(Vec2(3, 4));
    // (3, 4) has length 5, and dividing by it gives (0.6, 0.8).
    EXPECT_NEAR(Input::VirtualStick().x, 0.6f, 1e-6f) << "the length is clamped, the direction kept";
    EXPECT_NEAR(Input::VirtualStick().y, 0.8f, 1e-6f);
    Input::SetScriptStick(Vec2(5, 0.5f));
    EXPECT_NEAR(glm::length(Input::VirtualStick()), 1.0f, 1e-6f);
    // Only the NaN part becomes 0; the finite part is kept.
    Input::SetScriptStick(Vec2(std::numeric_limits<float>::quiet_NaN(), 0.5f));
    EXPECT_EQ(Input::VirtualStick(), Vec2(0, 0.5f));
    Input::BeginFrame();
    EXPECT_TRUE(Input::ScriptStick().has_value()) << "held across frames";
    // A is still held from the start of the test, so clearing the script stick uncovers (-1, 0).
    Input::SetScriptStick(std::nullopt);
    EXPECT_EQ(Input::VirtualStick(), Vec2(-1, 0)) << "back to the keys";
}

TEST_F(InputTest, PointerFollowsOneTouchAtATime) {
    // Without an id this is the mouse, which may move the pointer with nothing pressed.
    Input::FeedPointer(PointerPhase::Move, {5, 6});
    EXPECT_EQ(Input::PointerPosition(), Vec2(5, 6)) << "the mouse hovers";
    EXPECT_FALSE(Input::PointerHeld());

    Input::BeginFrame();
    Input::FeedPointer(PointerPhase::Down, {100, 200}, 1);
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerId(), 1);

    Input::BeginFrame();
    // Pointer 1 is still held, so everything from pointer 2 is ignored. Its Up matters most:
    // accepting it would end a drag the first finger is still making.
    Input::FeedPointer(PointerPhase::Down, {400, 400}, 2);  // a second finger
    Input::FeedPointer(PointerPhase::Move, {410, 410}, 2);
    Input::FeedPointer(PointerPhase::Up, {410, 410}, 2);
    Input::FeedPointer(PointerPhase::Move, {120, 230}, 1);
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_FALSE(Input::PointerUp());
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vec2(120, 230));
    // The press position stays where pointer 1 went down, so a game can measure the drag: here
    // (20, 30).
    EXPECT_EQ(Input::PointerPressPosition(), Vec2(100, 200));

    Input::BeginFrame();
    // The release carries its own position, which replaces that of the last move.
    Input::FeedPointer(PointerPhase::Up, {125, 235}, 1);
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vec2(125, 235));

    Input::BeginFrame();
    EXPECT_FALSE(Input::PointerUp());
    Input::FeedPointer(PointerPhase::Down, {1, 1}, 2);
    EXPECT_TRUE(Input::PointerDown()) << "any pointer may press once none is held";
    // The whole position is dropped, not just the bad part: the pointer stays at (1, 1) instead of
    // moving to (1, 0). The stick, by contrast, zeroes a NaN part and keeps the other.
    Input::FeedPointer(PointerPhase::Move, {std::numeric_limits<float>::infinity(), 0}, 2);
    EXPECT_EQ(Input::PointerPosition(), Vec2(1, 1)) << "non-finite positions are dropped";
}

TEST_F(InputTest, OverUiFlagIsKeptUntilTheInterfaceChangesIt) {
    EXPECT_FALSE(Input::PointerOverUi());
    Input::SetPointerOverUi(true);
    // A new frame does not clear the flag, so whoever sets it must also take it back.
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerOverUi());
    Input::SetPointerOverUi(false);
    EXPECT_FALSE(Input::PointerOverUi());
}

}  // namespace
