// The console commands that drive the desktop stand-ins, run as a script against a live application object.

#include "game/platform/desktop/PlatformConsoleCommands.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/automation/Console.h"
#include "engine/automation/ConsoleInput.h"
#include "tests/game/platform/PlatformFixture.h"

namespace {

class PlatformConsoleCommandsTest : public testsupport::PlatformFixture {
  protected:
    // Runs `script` to its end, one frame after each command that lets frames pass; the console's output.
    std::string Run(const std::string& script) {
        engine::Console console(*runtime, engine::ConsoleInput::FromText(script), out);
        game::RegisterPlatformConsoleCommands(console);
        // The limit of 2000 updates keeps a script that never finishes from hanging the test. A
        // frame runs only while commands remain, so none passes after the last one.
        for (int frame = 0; frame < 2000 && !console.Finished(); ++frame) {
            console.Update();
            if (!console.Finished()) Frames(1);
        }
        exitCode = console.ExitCode();
        return out.str();
    }
    // Output gathers over several calls of Run; a test that wants only the latest run's text
    // empties it first.
    std::ostringstream out;
    // Holds -1 until Run has set it, which is neither the 0 of a clean script nor the 1 of a
    // failed one.
    int exitCode = -1;
};

TEST_F(PlatformConsoleCommandsTest, AScriptWatchesAnAdvertAndBuysAPack) {
    game::QZApplicationImp* app = MakeApp();
    std::vector<bool> rewards;
    std::vector<std::string> purchases;
    // 40 frames are about 0.67 s, past the 0.5 s ready delay, so an advert is available when it is
    // asked for.
    Frames(40);
    app->ShowIncentivizedAd([&](bool r) { rewards.push_back(r); });
    // The number after "ok" is the command's place in the script. The request above shows nothing
    // until a frame passes, so command 1 reports none and command 3, after "frames 1", reports the
    // rewarded advert.
    const std::string output =
        Run("ad-state\n"
            "frames 1\n"
            "ad-state\n"
            "ad-finish\n"
            "ads-mode never\n"
            "analytics-count GameLaunchTime\n");
    EXPECT_EQ(exitCode, 0) << output;
    EXPECT_NE(output.find("ok 1 ad-state = none"), std::string::npos) << output;
    EXPECT_NE(output.find("ok 3 ad-state = rewarded - 5.0 s left"), std::string::npos) << output;
    EXPECT_NE(output.find("ok 6 analytics-count GameLaunchTime = 1"), std::string::npos) << output;
    EXPECT_EQ(rewards, (std::vector<bool>{true}));
    EXPECT_FALSE(app->IsIncentivizedAdAvailable());

    app->IapBuy("com.kavro.gearhollow.simple.truck", [&](bool ok, const std::string& id, const std::string&) {
        purchases.push_back((ok ? "+" : "-") + id);
    });
    out.str("");
    // The two frames give the store's answer time to reach the purchase callback after the
    // confirmation.
    Run("iap-confirm\nframes 2\n");
    EXPECT_EQ(exitCode, 0) << out.str();
    EXPECT_EQ(purchases, (std::vector<std::string>{"+com.kavro.gearhollow.simple.truck"}));
}

TEST_F(PlatformConsoleCommandsTest, CommandsWithNothingToActOnFail) {
    MakeApp();
    for (const char* script : {"ad-close\n", "ad-skip\n", "iap-cancel\n", "ads-mode sometimes\n",
                               "platform-callback callback_nothing\n", "ad-state extra\n"}) {
        out.str("");
        Run(script);
        EXPECT_EQ(exitCode, 1) << script;
        EXPECT_NE(out.str().find("FAIL line 1"), std::string::npos) << out.str();
    }
}

TEST_F(PlatformConsoleCommandsTest, CallbacksCanBeSentAsTheJavaSideWould) {
    game::QZApplicationImp* app = MakeApp();
    Run("platform-callback callback_subscription 1999999999\n");
    EXPECT_EQ(exitCode, 0) << out.str();
    EXPECT_EQ(engine::Prefs::GetString("subscriptionExpiredTime"), "1999999999");
    EXPECT_TRUE(app->IsSubscriptionEffectivity());  // 2033, after the test calendar's 2026
}

}  // namespace
