// The sound players on the null audio device: the effects pool, the persisted mutes, the background track,
// positional effects, and sound keys resolved through the sound table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/Prefs.h"
#include "game/fx/SampleSound2D.h"
#include "game/fx/Sound2D.h"
#include "game/fx/Sound2DKey2AudioProxy.h"
#include "game/fx/Sound3D.h"
#include "tests/game/platform/PlatformFixture.h"

namespace {

// The host carries both players because the tests drive them through static calls and never keep a
// component pointer. Every test starts with two cached clips, 0.2 s and 2 s long, so a wait of
// half a second ends one and leaves the other playing.
class SoundTest : public testsupport::PlatformFixture {
  protected:
    void SetUp() override {
        // The base set-up has to come first, since the host object below is created through the
        // fixture's runtime.
        PlatformFixture::SetUp();
        // Clips of known length made in code, at the null device's rate.
        AddClip("Test/Short", 0.2);
        AddClip("Test/Long", 2.0);
        host = runtime->CreateObject("Sounds");
        host->AddComponent<game::Sound2D>();
        host->AddComponent<game::Sound3D>();
    }
    // The sample count is length times rate, so 0.2 s gives 9600 samples and 2 s gives 96000. The
    // path is the cache key, which is why the tests can later ask for "Test/Short" without any
    // such file on disk.
    static void AddClip(const char* path, double seconds) {
        const int rate = 48000;
        std::vector<float> samples(static_cast<size_t>(seconds * rate), 0.1f);
        engine::AudioClip::AddToCache(
            path, engine::AudioClip::FromSamples(std::move(samples), 1, rate, rate, path));
    }

    engine::GameObject* host = nullptr;
};

// Two long clips keep two sources busy, so the third effect has to add a third source. Once the
// short one has ended, the fourth effect must fit into the same three.
TEST_F(SoundTest, ThePoolGrowsOnlyWhenEverySourceIsBusy) {
    const int32_t a = game::Sound2D::PlayEffect("Test/Long");
    const int32_t b = game::Sound2D::PlayEffect("Test/Long");
    EXPECT_NE(a, b);
    EXPECT_GT(b, a);
    EXPECT_EQ(game::Sound2D::PoolSize(), 2u);
    EXPECT_TRUE(game::Sound2D::IsEffectPlaying(a));

    const int32_t c = game::Sound2D::PlayEffect("Test/Short");
    EXPECT_EQ(game::Sound2D::PoolSize(), 3u);
    // Half a second outlasts the 0.2 s clip but not the 2 s ones, so only the source of `c`
    // becomes free.
    RunFor(0.5);
    EXPECT_FALSE(game::Sound2D::IsEffectPlaying(c));
    EXPECT_EQ(game::Sound2D::QueryEffect(c), nullptr);  // forgotten once it ended
    // An id that has been forgotten reads as time 0, the same value as an effect that has not
    // started, so the time alone can't tell the two apart.
    EXPECT_EQ(game::Sound2D::GetEffectTime(c), 0);
    EXPECT_GT(game::Sound2D::GetEffectTime(a), 0.4f);

    // The finished source is reused before a new one is made.
    const int32_t d = game::Sound2D::PlayEffect("Test/Short");
    EXPECT_EQ(game::Sound2D::PoolSize(), 3u);
    EXPECT_TRUE(game::Sound2D::IsEffectPlaying(d));

    // Stopping by id must leave the others alone; `b` and `d` are left for the stop-all call to
    // silence.
    game::Sound2D::StopEffect(a);
    EXPECT_FALSE(game::Sound2D::IsEffectPlaying(a));
    game::Sound2D::StopAllEffect();
    EXPECT_FALSE(game::Sound2D::IsEffectPlaying(b));
    EXPECT_FALSE(game::Sound2D::IsEffectPlaying(d));
}

// The delayed effect is due at 0.5 s and lasts 0.2 s, so it is over by about 0.7 s. The checks
// fall at 0.4 s, while it still waits, and at 1.4 s, well after its end.
TEST_F(SoundTest, DelayedAndLoopingEffects) {
    const int32_t delayed = game::Sound2D::PlayEffect("Test/Short", 0.5f);
    EXPECT_TRUE(game::Sound2D::IsEffectPlaying(delayed));  // waiting counts as playing
    RunFor(0.4);
    EXPECT_EQ(game::Sound2D::GetEffectTime(delayed), 0);
    // The longer overload takes loop, delay and volume in that order. Over the next second the 0.2
    // s clip comes round about five times, so still playing at the end proves the loop.
    const int32_t looping = game::Sound2D::PlayEffect("Test/Short", true, 0, 0.5f);
    RunFor(1);
    EXPECT_TRUE(game::Sound2D::IsEffectPlaying(looping));
    EXPECT_FALSE(game::Sound2D::IsEffectPlaying(delayed));
    EXPECT_FLOAT_EQ(game::Sound2D::QueryEffect(looping)->volume, 0.5f);
}

// The mute is stored as 1 or 0 and works in two ways: a new effect takes it over when it starts,
// and a change of the switch is passed on to sources that are already playing, with no frame in
// between.
TEST_F(SoundTest, MutedEffectsStartMutedAndUnmutingReachesThePoolAtOnce) {
    game::Sound2D::SetIsSoundEffectMute(true);
    EXPECT_EQ(engine::Prefs::GetInt("IsSoundEffectMute"), 1);
    const int32_t a = game::Sound2D::PlayEffect("Test/Long");
    EXPECT_TRUE(game::Sound2D::QueryEffect(a)->mute);
    // The positional player has no switch of its own in this test; it must follow the one set on
    // Sound2D.
    const int32_t placed = game::Sound3D::PlayEffect({0, 0, 3}, "Test/Long");
    EXPECT_TRUE(game::Sound3D::QueryEffect(placed)->mute);
    game::Sound2D::SetIsSoundEffectMute(false);
    EXPECT_FALSE(game::Sound2D::QueryEffect(a)->mute);
    EXPECT_EQ(engine::Prefs::GetInt("IsSoundEffectMute"), 0);
}

// Only a stored 1 means muted. The rows with 2 and -1 guard against a reading that takes every
// non-zero value as true.
TEST_F(SoundTest, StoredSwitchesAreReadOnceAndOnlyOneMeansMuted) {
    struct Case {
        int stored;
        bool muted;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        engine::Prefs::SetInt("IsSoundEffectMute", c.stored);
        engine::Prefs::SetInt("IsBackgroundMute", c.stored);
        // Without dropping the cached values, each row after the first would still see the answer
        // of the row before.
        game::Sound2D::ForgetStoredSwitches();
        EXPECT_EQ(game::Sound2D::GetIsSoundEffectMute(), c.muted) << c.stored;
        EXPECT_EQ(game::Sound2D::GetIsBackgroundMute(), c.muted) << c.stored;
        // Cached: a change under the player is not seen until the switches are read again.
        engine::Prefs::SetInt("IsSoundEffectMute", c.muted ? 0 : 1);
        // The value just written is the opposite of the expected answer, so a getter that read the
        // store again would fail here.
        EXPECT_EQ(game::Sound2D::GetIsSoundEffectMute(), c.muted);
    }
}

// The track is asked for at volume 0.8 with a fade of 1 s. At 0.5 s it must be somewhere between
// silence and 0.8, and by 1.5 s it must have arrived.
TEST_F(SoundTest, TheBackgroundTrackFadesInAndIsNotRestartedWhenAlreadyPlaying) {
    game::Sound2D::PlayBackground("Test/Long", 0.8f, 1.0f);
    engine::AudioSource* music = game::Sound2D::GetBackground();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->IsFading());
    RunFor(0.5);
    const float halfway = music->volume;
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 0.8f);
    const float position = music->Time();
    // Asking again for the clip that is already playing must change neither the position nor the
    // half-finished fade; a restart would set both back.
    game::Sound2D::PlayBackground("Test/Long", 0.8f, 1.0f);
    EXPECT_FLOAT_EQ(music->Time(), position);
    EXPECT_FLOAT_EQ(music->volume, halfway);
    RunFor(1);
    EXPECT_NEAR(music->volume, 0.8f, 1e-4);

    game::Sound2D::SetIsBackgroundMute(true);
    EXPECT_TRUE(music->mute);
    // The new clip goes into the same source, so `music` stays valid and the mute set before must
    // survive the change of clip.
    game::Sound2D::PlayBackground("Test/Short", 1, 0);
    EXPECT_EQ(music->clip, "Test/Short");
    EXPECT_TRUE(music->mute);
    game::Sound2D::StopBackground();
    EXPECT_FALSE(music->IsPlaying());
}

// Each positional effect has a game object of its own, placed at the given point, so the test
// follows both the id and the object's name in the scene.
TEST_F(SoundTest, PositionalEffectsStandAtTheirPointAndGoWhenDone) {
    const int32_t id = game::Sound3D::PlayEffect({1, 2, 3}, "Test/Short", 4, false, 0, 0.7f, "Horn");
    engine::AudioSource* source = game::Sound3D::QueryEffect(id);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->gameObject().Name(), "Horn");
    EXPECT_EQ(source->gameObject().transform().Position(), engine::Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(source->spatialBlend, 1);
    EXPECT_FLOAT_EQ(source->minDistance, 4);
    EXPECT_EQ(source->rolloffMode, engine::AudioRolloffMode::Logarithmic);
    // With no name given the object is called "Audio", which is the name looked up at the end.
    const int32_t unnamed = game::Sound3D::PlayEffect({0, 0, 0}, "Test/Long");
    EXPECT_EQ(game::Sound3D::QueryEffect(unnamed)->gameObject().Name(), "Audio");
    EXPECT_EQ(game::Sound3D::ActiveCount(), 2u);
    // The horn's 0.2 s are over by now, so its id and its object must both be gone, while the
    // unnamed 2 s clip plays on.
    RunFor(0.5);
    EXPECT_EQ(game::Sound3D::QueryEffect(id), nullptr);
    EXPECT_EQ(runtime->Find("Horn"), nullptr);
    game::Sound3D::StopEffect(unnamed);
    // One frame is run so that the removal of the stopped effect's object can take effect before
    // the scene is searched.
    Frames(1);
    EXPECT_EQ(runtime->Find("Audio"), nullptr);
}

class SampleSoundTest : public SoundTest {
  protected:
    void SetUp() override {
        SoundTest::SetUp();
        game::Sound2DKey2AudioProxy::Install();
    }
    // The resolver hooks are static and outlive a test. One test sets them to null, so they are
    // installed again here for whichever test runs next.
    void TearDown() override {
        game::Sound2DKey2AudioProxy::Install();
        SoundTest::TearDown();
    }
};

TEST_F(SampleSoundTest, KeysPlayTheirTableRowAndCanBeStoppedByKey) {
    const int32_t id = game::SampleSound2D::PlayEffect("Button1");
    // Id 0 stands for nothing played, as the tests with bad keys below rely on.
    ASSERT_NE(id, 0);
    engine::AudioSource* source = game::SampleSound2D::QueryEffect("Button1");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip, "Audio/Button1");
    EXPECT_TRUE(game::SampleSound2D::IsEffectPlaying("Button1"));
    game::SampleSound2D::StopEffect("Button1");
    EXPECT_FALSE(game::SampleSound2D::IsEffectPlaying("Button1"));

    // The longer overload sets loop and volume for this one call. The id it returns belongs to
    // Sound2D, so the source can be looked up there directly.
    const int32_t custom = game::SampleSound2D::PlayEffect("Button1", true, 0, 0.25f);
    EXPECT_TRUE(game::Sound2D::QueryEffect(custom)->loop);
    EXPECT_FLOAT_EQ(game::Sound2D::QueryEffect(custom)->volume, 0.25f);

    engine::GameObject* truck = runtime->CreateObject("Truck");
    truck->transform().SetPosition({5, 0, 0});
    // The positional variant names its object after the key, not after the clip path
    // "Audio/Button1".
    const int32_t placed = game::SampleSound2D::Play3DEffect(truck, "Button1", 3);
    ASSERT_NE(placed, 0);
    EXPECT_EQ(game::Sound3D::QueryEffect(placed)->gameObject().Name(), "Button1");
}

TEST_F(SampleSoundTest, BadKeysAreReportedAndPlayNothing) {
    struct Case {
        const char* key;
        const char* warning;
    };
    for (const Case c :
         {Case{"", "音效Key为空。输入错误"}, Case{"NoSuchSound", "确认音效配置表！key不存在NoSuchSound"}}) {
        // The capture is emptied for each row, so a warning left by the row before can't satisfy
        // this one.
        engine::Log::ClearCapture();
        EXPECT_EQ(game::SampleSound2D::PlayEffect(c.key), 0);
        EXPECT_EQ(game::SampleSound2D::Play3DEffect(engine::Vec3{0, 0, 0}, c.key, 5), 0);
        EXPECT_TRUE(engine::Log::Contains(c.warning)) << c.key;
        // A bad key must be turned away before a source is taken, so the pool stays empty.
        EXPECT_EQ(game::Sound2D::PoolSize(), 0u);
    }
    EXPECT_FALSE(game::SampleSound2D::IsEffectPlaying("NoSuchSound"));
}

TEST_F(SampleSoundTest, WithoutAResolverNothingPlays) {
    // Both hooks are cleared because the test tries the call with a key alone and the one with
    // parameters. The accessors return references, so the assignment empties the hook itself.
    game::SampleSound2D::OnKey2Audio() = nullptr;
    game::SampleSound2D::OnKey2AudioNoParam() = nullptr;
    EXPECT_EQ(game::SampleSound2D::PlayEffect("Button1"), 0);
    EXPECT_EQ(game::SampleSound2D::PlayEffect("Button1", false, 0, 1), 0);
    EXPECT_TRUE(engine::Log::Contains("必须做一个Key转audio信息的代理！"));
}

}  // namespace
