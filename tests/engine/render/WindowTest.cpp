/*
 * Checks opening a window at both ends: the error when no display can be found, and a hidden
 * offscreen window that needs none. Both steer the choice of video driver through environment
 * variables, which are shared by the whole process.
 */
#include "engine/render/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

// Sets environment variables for one scope and puts the old values back.
class EnvOverride {
  public:
    void Unset(const char* name) {
        // The value is copied into a string before unsetenv, since the pointer from getenv need
        // not outlive the change.
        saved_.push_back(
            {name, std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt});
        unsetenv(name);
    }
    ~EnvOverride() {
        for (auto& [name, value] : saved_) {
            if (value) {
                // A variable that was absent is removed again below instead of being set to an
                // empty string, which getenv would report as present.
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(Window, WithoutAnyDisplayItSaysHowToRunInstead) {
    EnvOverride env;
    env.Unset("DISPLAY");
    env.Unset("WAYLAND_DISPLAY");
    env.Unset("SDL_VIDEODRIVER");
    std::string error;
    Window::Failure failure = Window::Failure::None;
    EXPECT_EQ(Window::Open({}, error, &failure), nullptr);
    EXPECT_EQ(failure, Window::Failure::NoDisplay);
    // The message has to fit on one line and name both ways of running without a display.
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_NE(error.find("--headless"), std::string::npos);
    EXPECT_NE(error.find("SDL_VIDEODRIVER=offscreen"), std::string::npos);
}

TEST(Window, OffscreenWindowHasTheAskedSizeAndAContext) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Window::Settings s;
    s.width = 200;
    s.height = 300;
    s.hidden = true;
    std::string error;
    auto w = Window::Open(s, error);
    // A machine without a usable GL driver skips the test instead of failing it, and the checks
    // below need a window.
    if (!w) GTEST_SKIP() << "no GL context here: " << error;
    EXPECT_EQ(w->DrawableSize(), Vec2(200, 300));
    EXPECT_EQ(w->VideoDriver(), "offscreen");
    EXPECT_TRUE(w->MakeCurrent());
    EXPECT_FALSE(w->Minimized());
}

}  // namespace
}  // namespace engine
