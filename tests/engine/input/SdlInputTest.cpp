/*
 * Builds SDL events by hand, passes them to SdlInput::Handle and checks their effect on Input,
 * with no window or device. Handle's result tells whether the event was used: true for the key
 * press, focus loss and left button press checked here, false for the right button, mouse events
 * made from touches, a controller that is not open, and quit. The outcome lands in the static
 * Input state, so the fixture resets it around each test.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace {

using engine::Input;
using engine::SdlInput;
using engine::Vec2;

SDL_Event Key(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so only the member that matches the type may be filled; writing both
    // would overwrite shared bytes.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

class SdlInputTest : public ::testing::Test {
  protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(SdlInputTest, KeysArriveByName) {
    // SDL is not initialised here: names fall back to the scancode's, which is what the game uses anyway.
    const struct {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        const char* name;
    } keys[] = {
        {SDLK_F5, SDL_SCANCODE_F5, "F5"},          {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, "Escape"},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, "Space"}, {SDLK_w, SDL_SCANCODE_W, "W"},
        {SDLK_UP, SDL_SCANCODE_UP, "Up"},          {SDLK_LEFT, SDL_SCANCODE_LEFT, "Left"},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        Input::BeginFrame();
        EXPECT_TRUE(SdlInput::Handle(Key(SDL_KEYDOWN, k.sym, k.scancode)));
        EXPECT_TRUE(Input::GetKeyDown(k.name));
        // Clears the first press edge, so a down edge seen below could only come from the repeat.
        Input::BeginFrame();
        SdlInput::Handle(Key(SDL_KEYDOWN, k.sym, k.scancode, 1));
        EXPECT_FALSE(Input::GetKeyDown(k.name)) << "auto-repeat is dropped";
        SdlInput::Handle(Key(SDL_KEYUP, k.sym, k.scancode));
        EXPECT_TRUE(Input::GetKeyUp(k.name));
    }
}

TEST_F(SdlInputTest, FocusLossReleasesHeldKeys) {
    SdlInput::Handle(Key(SDL_KEYDOWN, SDLK_d, SDL_SCANCODE_D));
    EXPECT_EQ(Input::VirtualStick(), Vec2(1, 0));
    SDL_Event focus{};
    // The focus change is a sub-event of SDL_WINDOWEVENT, so both fields must be set. A key let go
    // while another window has focus may send no key-up here, and would otherwise stay held.
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_TRUE(SdlInput::Handle(focus));
    EXPECT_EQ(Input::VirtualStick(), Vec2(0, 0));
}

TEST_F(SdlInputTest, LeftMouseButtonIsThePointer) {
    SdlInput::Handle(Mouse(SDL_MOUSEMOTION, 10, 20));
    EXPECT_EQ(Input::PointerPosition(), Vec2(10, 20));
    EXPECT_FALSE(SdlInput::Handle(Mouse(SDL_MOUSEBUTTONDOWN, 30, 40, SDL_BUTTON_RIGHT)));
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_TRUE(SdlInput::Handle(Mouse(SDL_MOUSEBUTTONDOWN, 30, 40)));
    EXPECT_TRUE(Input::PointerDown());
    // The press moves the pointer by itself, with no motion event in between.
    EXPECT_EQ(Input::PointerPosition(), Vec2(30, 40));
    // Mouse events SDL makes up from touches would press the pointer twice.
    EXPECT_FALSE(SdlInput::Handle(Mouse(SDL_MOUSEMOTION, 300, 400, 0, SDL_TOUCH_MOUSEID)));
    EXPECT_EQ(Input::PointerPosition(), Vec2(30, 40));
    SdlInput::Handle(Mouse(SDL_MOUSEBUTTONUP, 35, 45));
    EXPECT_TRUE(Input::PointerUp());
}

TEST_F(SdlInputTest, EventsOfNoControllerAreIgnored) {
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // The largest value an axis can report, far outside any dead zone, so a centred stick below
    // shows the event was ignored.
    axis.caxis.value = 32767;
    EXPECT_FALSE(SdlInput::Handle(axis));
    EXPECT_EQ(Input::GamepadStick(), Vec2(0, 0));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(SdlInput::Handle(quit));
    EXPECT_FALSE(SdlInput::Rumble(1, 1, 100));
}

}  // namespace
