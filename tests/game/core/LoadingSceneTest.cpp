// Scene changes through the fading overlay: the order of the loads, the overlay covering both of them, a
// change asked for during a change, and changes that cannot happen.

#include "game/core/LoadingScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "game/core/LoadingSceneFade.h"
#include "tests/game/platform/PlatformFixture.h"

namespace {

// Serves small scenes built in memory and records each load as it is reported, so a test can start
// a change, let time run and then check the order of the loads and how far the screen was covered
// at each one.
class LoadingSceneTest : public testsupport::PlatformFixture {
  protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        runtime->SetSceneSource([this](engine::Runtime& rt, engine::Scene& s, const std::string& name) {
            return Build(rt, s, name);
        });
        // Both lists grow in the same callback, so alphaAtLoad[i] is the overlay's alpha at the
        // moment loaded[i] was reported.
        loads = runtime->sceneLoaded.Connect([this](engine::Scene& s, engine::LoadMode) {
            loaded.push_back(s.Name());
            alphaAtLoad.push_back(OverlayAlpha());
        });
    }

    // Returning false tells the runtime that the scene cannot be loaded; "NoSuchScene" and
    // "Nowhere" below rely on falling through to it.
    bool Build(engine::Runtime& rt, engine::Scene& s, const std::string& name) {
        if (name == "LoadingScene") {
            auto overlay = rt.CreateDetached("LoadingScene");
            auto image = rt.CreateDetached("Image");
            // The image gets its component before it is moved into the overlay, because the local
            // handle gives up ownership there.
            image->AddComponent<engine::Image>();
            overlay->AdoptChild(std::move(image));
            overlay->AddComponent<game::LoadingSceneFade>();
            rt.Adopt(std::move(overlay), &s);
            return true;
        }
        // This scene loads without error but holds no overlay object and no fade, which is a
        // different failure from a load that returns false.
        if (name == "Bare") {
            rt.Adopt(rt.CreateDetached("NoOverlayHere"), &s);
            return true;
        }
        // The "Root" suffix keeps these objects from being found under the name "LoadingScene".
        if (name == "LoadingBlankScene" || name == "Next" || name == "Other") {
            rt.Adopt(rt.CreateDetached(name + "Root"), &s);
            return true;
        }
        return false;
    }

    // The overlay image's alpha, -1 when there is no overlay.
    float OverlayAlpha() const {
        engine::GameObject* overlay = runtime->Find("LoadingScene");
        // -1 lies outside the alpha range of 0 to 1, so a missing overlay cannot pass for a clear
        // one.
        if (overlay == nullptr) return -1;
        engine::GameObject* image = overlay->FindChild("Image");
        return image ? image->GetComponent<engine::Image>()->color.a : -1;
    }

    std::string ActiveName() const { return runtime->ActiveScene() ? runtime->ActiveScene()->Name() : ""; }

    std::vector<std::string> loaded;
    std::vector<float> alphaAtLoad;
    engine::Connection loads;
};

TEST_F(LoadingSceneTest, OverlayThenBlankThenNextSceneUnderAnOpaqueOverlay) {
    game::LoadingScene::GotoScene("Next", "LoadingScene");
    // No frame has run yet: the request itself must set the state, not the first load.
    EXPECT_TRUE(game::LoadingScene::Loading());
    EXPECT_EQ(game::LoadingScene::NextScene(), "Next");
    RunFor(2);
    EXPECT_EQ(loaded, (std::vector<std::string>{"LoadingScene", "LoadingBlankScene", "Next"}));
    // An assertion that stops the test here keeps the indexing below within bounds.
    ASSERT_EQ(alphaAtLoad.size(), 3u);
    EXPECT_FLOAT_EQ(alphaAtLoad[0], 0);  // starts clear
    EXPECT_FLOAT_EQ(alphaAtLoad[1], 1);  // covered while the old scene goes
    EXPECT_FLOAT_EQ(alphaAtLoad[2], 1);  // and while the next one comes
    EXPECT_EQ(ActiveName(), "Next");
    EXPECT_FALSE(game::LoadingScene::Loading());
    EXPECT_EQ(runtime->Find("LoadingScene"), nullptr);
    EXPECT_EQ(runtime->FindScene("Test"), nullptr);  // the old scene went with the blank scene's load
}

// The second request comes before any frame has run, so it must neither replace the stored name
// nor load a second overlay.
TEST_F(LoadingSceneTest, TwoRequestsInOneFrameEnterOnlyTheFirst) {
    game::LoadingScene::GotoScene("Next", "LoadingScene");
    game::LoadingScene::GotoScene("Other", "LoadingScene");
    RunFor(2);
    EXPECT_EQ(ActiveName(), "Next");
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "Other"), 0);
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "LoadingScene"), 1);
}

TEST_F(LoadingSceneTest, ARequestDuringTheChangeIsDroppedAndALaterOneWorks) {
    game::LoadingScene::GotoScene("Next", "LoadingScene");
    RunFor(0.2);
    game::LoadingScene::GotoScene("Other", "LoadingScene");
    // Two more seconds would give a queued request time to run, so still being in "Next" shows
    // that it was dropped.
    RunFor(2);
    EXPECT_EQ(ActiveName(), "Next");
    game::LoadingScene::GotoScene("Other", "LoadingScene");
    RunFor(2);
    EXPECT_EQ(ActiveName(), "Other");
    EXPECT_FALSE(game::LoadingScene::Loading());
}

// With the time scale at 0, a fade driven by game time would never finish and Loading() would stay
// true.
TEST_F(LoadingSceneTest, TheFadeRunsInRealTimeWhileTheGameIsPaused) {
    runtime->clock().SetTimeScale(0);
    game::LoadingScene::GotoScene("Next", "LoadingScene");
    RunFor(2);
    EXPECT_EQ(ActiveName(), "Next");
    EXPECT_FALSE(game::LoadingScene::Loading());
}

// Loading() must fall back to false after each failure, or the valid request at the end would be
// refused as a change during a change.
TEST_F(LoadingSceneTest, AMissingOrEmptyOverlaySceneEndsTheChange) {
    game::LoadingScene::GotoScene("Next", "NoSuchScene");
    RunFor(0.5);
    EXPECT_FALSE(game::LoadingScene::Loading());
    EXPECT_EQ(ActiveName(), "Test");

    game::LoadingScene::GotoScene("Next", "Bare");
    RunFor(0.5);
    EXPECT_FALSE(game::LoadingScene::Loading());

    game::LoadingScene::GotoScene("Next", "LoadingScene");
    RunFor(2);
    EXPECT_EQ(ActiveName(), "Next");
}

// The load fails only after the overlay has covered the screen, so the change must still run to
// its end and remove the overlay.
TEST_F(LoadingSceneTest, AnUnknownNextSceneStillUncoversTheScreen) {
    game::LoadingScene::GotoScene("Nowhere", "LoadingScene");
    RunFor(2);
    EXPECT_FALSE(game::LoadingScene::Loading());
    EXPECT_EQ(runtime->Find("LoadingScene"), nullptr);
    EXPECT_TRUE(engine::Log::Contains("scene 'Nowhere' could not be loaded"));
}

}  // namespace
