// What the player hears on the site, on the null audio device with the real sound table and clips: the music
// from the site's load, the key each achievement plays, the click of a button, and the two stored mutes as
// they reach the mix.

#include "game/fx/SiteSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/ui/Button.h"
#include "game/config/ConfigManager.h"
#include "game/fx/ButtonSound.h"
#include "game/fx/SampleSound2D.h"
#include "game/fx/Sound2D.h"
#include "game/fx/Sound2DKey2AudioProxy.h"
#include "game/vehicles/PlayerSoundControl.h"
#include "tests/game/buildings/BuildingsFixture.h"

namespace {

using buildingstest::Building;
using game::BuildingNames;
using game::BuildingStatus;
using game::BuildingTypes;
using game::GameData;

class SiteSoundsTest : public buildingstest::BuildingsFixture {
  protected:
    void SetUp() override {
        BuildingsFixture::SetUp();
        const auto sounds = engine::Resources::LoadText("Tables/SoundTemplate.txt");
        ASSERT_TRUE(sounds.has_value()) << "no sound table in the content";
        tables["SoundTemplate"] = *sounds;
        StartRun();
    }
    void OnRelaunch() override {
        BuildingsFixture::OnRelaunch();
        StartRun();
    }
    void StartRun() {
        runtime->AddSystem<engine::AudioSystem>();
        game::ConfigManager::Reset();
        game::Sound2DKey2AudioProxy::Install();
    }

    /// The game scene's SiteSounds, started.
    game::SiteSounds* Site() {
        auto* site = runtime->CreateObject("SiteSounds")->AddComponent<game::SiteSounds>();
        Frames(1);
        return site;
    }
    /// How often `clip` has started in this run.
    int Started(const std::string& clip) const {
        const auto& started = engine::AudioSystem::Current()->StartedClips();
        const auto it = started.find(clip);
        return it == started.end() ? 0 : it->second;
    }
    /// The loudest sample of the next tenth of a second of the mix, as a sound card would receive it.
    float Peak() {
        // The first block ramps gains from where they were: render a short one, then measure the next.
        std::vector<float> out(4800 * 2);
        engine::AudioMixer& mixer = engine::AudioSystem::Current()->Mixer();
        mixer.Render(out.data(), 256);
        mixer.Render(out.data(), 4800);
        float peak = 0;
        for (float v : out)
            peak = std::max(peak, std::abs(v));
        return peak;
    }
};

TEST_F(SiteSoundsTest, TheMusicStartsWithTheSiteFadesInAndIsNotRestartedByTheNextLoad) {
    EXPECT_EQ(game::Sound2D::GetBackground(), nullptr);
    Site();
    engine::AudioSource* music = game::Sound2D::GetBackground();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->clip, "Audio/Music");
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->loop);
    EXPECT_FALSE(music->mute);
    EXPECT_TRUE(music->IsFading());
    RunFor(2);
    EXPECT_NEAR(music->volume, 0.6f, 1e-4f) << "the table's volume once faded in";
    EXPECT_GT(Peak(), 0.05f) << "the music reaches the mix";

    // The site loaded again (the reload key): the track plays on where it was.
    const float position = music->Time();
    ASSERT_GT(position, 1.0f);
    runtime->DestroyImmediate(runtime->Find("SiteSounds"));
    Site();
    EXPECT_EQ(game::Sound2D::GetBackground(), music);
    EXPECT_GE(music->Time(), position);
    EXPECT_FALSE(music->IsFading());
    EXPECT_EQ(Started("Audio/Music"), 1);
}

TEST_F(SiteSoundsTest, TheStoredMutesSilenceWhatTheyCover) {
    struct Case {
        int effectsMute;
        int musicMute;
        bool musicHeard;
        bool effectsMuted;
        float listenerVolume;
    };
    // A stored 2 is not 1: not muted. The effects switch turns the whole listener down once the player's
    // vehicle starts, the music with it.
    const Case cases[] = {
        {0, 0, true, false, 1}, {0, 1, false, false, 1}, {0, 2, true, false, 1}, {1, 0, false, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("effects " + std::to_string(c.effectsMute) + ", music " + std::to_string(c.musicMute));
        engine::Prefs::SetInt("IsSoundEffectMute", c.effectsMute);
        engine::Prefs::SetInt("IsBackgroundMute", c.musicMute);
        Relaunch(engine::Date{2026, 3, 14});
        runtime->CreateObject("TruckHead")->AddComponent<game::PlayerSoundControl>();
        Site();
        RunFor(2);
        EXPECT_FLOAT_EQ(engine::AudioSystem::ListenerVolume(), c.listenerVolume);
        EXPECT_EQ(game::Sound2D::GetBackground()->mute, c.musicMute == 1);
        EXPECT_EQ(Peak() > 0.05f, c.musicHeard);

        game::SampleSound2D::StopBackground();
        const int32_t click = game::SampleSound2D::PlayEffect("Button1");
        ASSERT_NE(click, 0);
        EXPECT_EQ(game::Sound2D::QueryEffect(click)->mute, c.effectsMuted);
        EXPECT_EQ(Peak() > 0.05f, !c.effectsMuted);
    }
}

TEST_F(SiteSoundsTest, EachAchievementPlaysItsKey) {
    SetUnlockRows({{"Sold1", 30}});
    SetUpgradeRows({{"Sold1", 2, 100}});
    SetCoins(1000);
    Building shop = Make(BuildingNames::Sold, BuildingTypes::Shop);
    ASSERT_EQ(shop.lock->CurrentStatus, BuildingStatus::PrepareBuild);
    Site();

    struct Case {
        const char* what;
        std::function<void()> act;
        int coin;
        int build;
    };
    const std::vector<Case> cases = {
        {"coins arrive", [&] { Economy().AddCoin(50, true); }, 1, 0},
        {"diamonds arrive", [&] { Economy().AddDiamond(5, true); }, 1, 0},
        {"a heap of notes lands in one frame",
         [&] {
             for (int i = 0; i < 6; ++i)
                 Economy().AddCoin(10, true);
         },
         1, 0},
        {"coins are spent", [&] { Economy().UseCoin(10); }, 0, 0},
        {"the counter is refreshed", [&] { Economy().RefreshCoin(true); }, 0, 0},
        {"nothing is built", [] { GameData::OnBuildingStatusChange.Raise(); }, 0, 0},
        {"the shop is built",
         [&] {
             for (int i = 0; i < 20 && shop.lock->CurrentStatus != BuildingStatus::Builded; ++i)
                 shop.lock->BuyOnce();
         },
         0, 1},
        {"the shop rises a level",
         [&] {
             for (int i = 0; i < 20 && shop.upgrade->CurrentLevel == 1; ++i)
                 shop.upgrade->BuyOnce();
         },
         0, 1},
    };
    for (const Case& c : cases) {
        const int coinBefore = Started("Audio/Coin");
        const int buildBefore = Started("Audio/Build");
        c.act();
        Frames(1);
        EXPECT_EQ(Started("Audio/Coin") - coinBefore, c.coin) << c.what;
        EXPECT_EQ(Started("Audio/Build") - buildBefore, c.build) << c.what;
        RunFor(1);  // past the sounds' repeat guards
    }
    EXPECT_EQ(shop.lock->CurrentStatus, BuildingStatus::Builded);
    EXPECT_EQ(GameData::GetBuildingLevelData("Sold1"), 2);
}

TEST_F(SiteSoundsTest, AButtonClicksOnReleaseOverItOnly) {
    engine::GameObject* go = runtime->CreateObject("CoinBox");
    auto* button = go->AddComponent<engine::Button>();
    auto* sound = go->AddComponent<game::ButtonSound>();
    EXPECT_EQ(sound->key, "Button1");

    button->onPressed.Raise();
    button->onReleased.Raise();  // let go elsewhere: no click
    EXPECT_EQ(Started("Audio/Button1"), 0);
    button->onClick.Raise();
    EXPECT_EQ(Started("Audio/Button1"), 1);
    sound->SetEnabled(false);
    button->onClick.Raise();
    EXPECT_EQ(Started("Audio/Button1"), 1) << "a disabled ButtonSound is silent";

    engine::Log::ClearCapture();
    runtime->CreateObject("Label")->AddComponent<game::ButtonSound>();
    EXPECT_TRUE(engine::Log::Contains("ButtonSound on 'Label' has no button"));
}

}  // namespace
