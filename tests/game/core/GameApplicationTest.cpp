// The application object and the delayed start against the game's own scenes: the boot from "Application"
// to "GameScene", a start in another scene, the 10-second time-out, the quality for the device and Instance.

#include "game/core/GameApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/data/Resources.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiTypes.h"
#include "game/core/StartupRegistration.h"
#include "game/fx/SampleSound2D.h"
#include "game/fx/Sound2D.h"
#include "game/fx/Sound3D.h"
#include "game/platform/desktop/MemoryAnalyticsSink.h"
#include "tests/game/platform/PlatformFixture.h"

namespace {

// Runs the real startup path on a simulated clock: each test adjusts the platform settings if
// needed, loads a scene or asks for Instance, and lets time pass with RunFor. The names of loaded
// scenes are collected in order, so a test can check the route and not only where it ended.
class GameApplicationTest : public testsupport::PlatformFixture {
  protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        // The UI and startup types are registered and the content resources installed before any
        // test loads a scene, since the scenes are built from them.
        engine::RegisterUiTypes();
        game::RegisterStartupTypes();
        engine::Resources::Install(*runtime);
        loads = runtime->sceneLoaded.Connect(
            [this](engine::Scene& s, engine::LoadMode) { loaded.push_back(s.Name()); });
        // The two sound hooks are reached through static functions and could still be set from an
        // earlier test. Clearing them lets the boot test show that starting the application sets
        // them.
        game::SampleSound2D::OnKey2Audio() = nullptr;
        game::SampleSound2D::OnKey2AudioNoParam() = nullptr;
    }

    // Index of the first captured log line containing `text`, -1 when none.
    static int LineOf(const std::string& text) {
        const auto& lines = engine::Log::Captured();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].text.find(text) != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    }
    std::string ActiveName() const { return runtime->ActiveScene() ? runtime->ActiveScene()->Name() : ""; }

    std::vector<std::string> loaded;
    engine::Connection loads;
};

// Follows one complete boot: the application object appears with the first scene, waits for the
// SDK, and then passes through the loading scenes to GameScene.
TEST_F(GameApplicationTest, BootsFromApplicationThroughTheFadeToTheGameScene) {
    ASSERT_NE(runtime->LoadSceneNow("Application"), nullptr);
    game::GameApplication* app = game::GameApplication::Instance();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->gameObject().Name(), "__qzapplication__");
    // Living in the persistent scene is what lets the object outlast the scene changes; the same
    // pointer is expected from Instance at the end.
    EXPECT_EQ(app->gameObject().GetScene(), &runtime->PersistentScene());
    EXPECT_NE(app->GetComponent<game::Sound2D>(), nullptr);
    EXPECT_NE(app->GetComponent<game::Sound3D>(), nullptr);
    EXPECT_FALSE(app->isInitFinish);
    EXPECT_TRUE(static_cast<bool>(game::SampleSound2D::OnKey2Audio()));
    EXPECT_TRUE(static_cast<bool>(game::SampleSound2D::OnKey2AudioNoParam()));

    RunFor(0.3);
    EXPECT_FALSE(app->isInitFinish);  // the publisher SDK takes half a second
    EXPECT_EQ(ActiveName(), "Application");
    RunFor(3);
    EXPECT_TRUE(app->isInitFinish);
    EXPECT_EQ(ActiveName(), "GameScene");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Application", "LoadingSceneStart", "LoadingScene",
                                                "LoadingBlankScene", "GameScene"}));
    // The start scene of the fade must be gone once GameScene is active.
    EXPECT_EQ(runtime->FindScene("LoadingSceneStart"), nullptr);
    EXPECT_EQ(game::GameApplication::Instance(), app);

    const int start = LineOf("DelayStartGame Start");
    const int finish = LineOf("DelayStartGame Finish");
    const int config = LineOf("ConfigTestValue:A");
    EXPECT_GE(start, 0);
    EXPECT_GT(finish, start);
    // The test value must be logged directly after the finish line, with no other line in between.
    EXPECT_EQ(config, finish + 1);
    EXPECT_EQ(game::DesktopPlatform::Memory()->Count("GameLaunchTime"), 1u);
    EXPECT_TRUE(game::DesktopPlatform::Memory()->Started());
}

// The delayed start still runs to its end here, but the move to GameScene belongs to a boot from
// "Application". LoadingScene must therefore never be loaded, since entering it would throw away
// the scene the game was started in.
TEST_F(GameApplicationTest, StartedInAnotherSceneItEntersNoScene) {
    ASSERT_NE(runtime->LoadSceneNow("GameScene"), nullptr);
    game::GameApplication* app = game::GameApplication::Instance();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(game::GameApplication::Instance(), app);
    RunFor(3);
    EXPECT_TRUE(app->isInitFinish);
    EXPECT_EQ(ActiveName(), "GameScene");
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "LoadingScene"), 0);
    EXPECT_GE(LineOf("DelayStartGame Finish"), 0);
}

// With a ready delay of 1000 seconds the SDK cannot answer within the test, so only the time-out
// can release the start. At 9.9 seconds nothing has happened yet; 3 more seconds reach 12.9, which
// covers the 10-second limit and the scene changes after it.
TEST_F(GameApplicationTest, WithoutTheSdkTheTimeOutReleasesTheStartAfterTenSeconds) {
    settings.readyDelaySeconds = 1000;
    Reinstall();
    ASSERT_NE(runtime->LoadSceneNow("Application"), nullptr);
    game::GameApplication* app = game::GameApplication::Instance();
    RunFor(9.9);
    EXPECT_FALSE(app->isInitFinish);
    EXPECT_EQ(ActiveName(), "Application");
    RunFor(3);
    EXPECT_TRUE(app->isInitFinish);
    EXPECT_EQ(ActiveName(), "GameScene");
}

TEST_F(GameApplicationTest, TheDeviceClassSetsQualityAndFrameRate) {
    settings.sdkVersion = 24;
    // The platform is installed again so that the changed setting takes effect before the
    // application is created.
    Reinstall();
    // Asking for Instance is enough to create the application and apply the quality; no scene is
    // loaded. SDK level 24 falls in the Low class, hence level 0 and 30 frames.
    game::GameApplication::Instance();
    EXPECT_EQ(engine::QualitySettings::QualityLevel(), 0);
    EXPECT_EQ(engine::QualitySettings::TargetFrameRate(), 30);
}

TEST_F(GameApplicationTest, TheAnalyticsKeyIsABuildSettingAndIsNeverLogged) {
    game::GameApplication* app = game::GameApplication::Instance();
    // The length is asserted before the search because an empty key would be found in every line,
    // and the loop would then report the wrong problem.
    ASSERT_EQ(app->ANALYTICS_API_KEY.size(), 20u);
    for (const engine::LogLine& line : engine::Log::Captured())
        EXPECT_EQ(line.text.find(app->ANALYTICS_API_KEY), std::string::npos) << line.text;
}

}  // namespace
