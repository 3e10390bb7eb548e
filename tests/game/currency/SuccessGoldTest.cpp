// The celebratory burst: its size follows the amount, and the current scene reloads once it has stopped.

#include "game/currency/SuccessGold.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "game/core/LoadingScene.h"
#include "tests/game/currency/CurrencyFixture.h"

namespace {

// Plays a burst for an amount and follows it until the particles stop and the scene reload is
// requested. The particle system only advances with a render system present, so SetUp adds one
// with a renderer that draws nothing. The scene source is replaced by one that just records
// requests for LoadingScene, so the reload can be counted without loading anything.
class SuccessGoldTest : public currencytest::CurrencyFixture {
  protected:
    void SetUp() override {
        CurrencyFixture::SetUp();
        // Particles are simulated by the render system.
        runtime->AddSystem<engine::RenderSystem>(*runtime, std::make_unique<engine::NullRenderer>());
        runtime->SetSceneSource([this](engine::Runtime&, engine::Scene&, const std::string& name) {
            if (name == "LoadingScene") requested.push_back(name);
            return true;
        });
    }
    std::vector<std::string> requested;
};

TEST_F(SuccessGoldTest, BurstsATenthOfTheAmountThenReloadsTheScene) {
    engine::GameObject* go = runtime->CreateObject("SuccessGold");
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = false;
    ps->duration = 0.5f;
    ps->startLifetime = 0.4f;
    // With no steady emission and no play on awake, the particles can come only from the burst
    // that Play sets up.
    ps->emissionRate = 0;
    auto* gold = go->AddComponent<game::SuccessGold>();
    engine::Log::ClearCapture();

    gold->Play(257);
    EXPECT_TRUE(engine::Log::Contains("Particle start:257"));
    ASSERT_EQ(ps->bursts.size(), 1u);
    // A tenth of 257, rounded down.
    EXPECT_EQ(ps->bursts[0].count, 25);
    Seconds(0.3);
    EXPECT_FALSE(engine::Log::Contains("Particle Stop"));
    EXPECT_TRUE(requested.empty());

    // The clock is now at 1.3 s, past the 0.5 s duration plus the 0.4 s lifetime.
    Seconds(1.0);
    EXPECT_TRUE(engine::Log::Contains("Particle Stop"));
    // The reload goes through LoadingScene, which is the scene requested, while NextScene names
    // the one to return to.
    EXPECT_EQ(game::LoadingScene::NextScene(), "Test");
    EXPECT_EQ(requested, std::vector<std::string>{"LoadingScene"});
    Seconds(0.5);
    EXPECT_EQ(requested.size(), 1u) << "one reload per burst";
}

}  // namespace
