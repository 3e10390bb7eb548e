/*
 * Checks playback as a game object sees it, with a null device so that time passes only when
 * frames are stepped. Each frame is 1/60 s, so clip lengths and delays turn into exact frame
 * counts. Play, PlayOneShot and the fades go from the source through the audio system to voices in
 * the mixer. The tests therefore look at both ends: the source's own state and the number of
 * voices and active sources left behind.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "tests/engine/audio/AudioTestClips.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using engine::AudioSource;
using engine::AudioSystem;

class AudioSourceTest : public testsupport::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // Has to come before the test clips are added, since they live in this cache and are found
        // there by name.
        engine::AudioClip::ClearCache();
        // The listener volume is static, so a value set by an earlier test would otherwise still
        // apply.
        AudioSystem::SetListenerVolume(1);
        audio = runtime->AddSystem<AudioSystem>(std::make_unique<engine::NullAudioDevice>(audiotest::Rate));
        audiotest::AddConstantClip("Test/OneSecond", 1.0);
        audiotest::AddConstantClip("Test/Short", 0.1);
        audiotest::AddConstantClip("Test/Half", 0.5);
    }
    void TearDown() override {
        RuntimeFixture::TearDown();
        engine::AudioClip::ClearCache();
    }
    // The clip is set after the component is already enabled, so play-on-awake finds no clip and a
    // test has to call Play itself.
    AudioSource* MakeSource(const std::string& clip, bool loop = false) {
        auto* go = runtime->CreateObject("Speaker");
        auto* s = go->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        return s;
    }

    AudioSystem* audio = nullptr;
};

TEST_F(AudioSourceTest, OneSecondClipPlaysForOneSecondOfFrames) {
    AudioSource* s = MakeSource("Test/OneSecond");
    s->Play();
    EXPECT_TRUE(s->IsPlaying()) << "playing from the call on";
    EXPECT_EQ(s->Time(), 0.0f);
    Frames(30);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.5f, 1e-6f);
    // 59 of the clip's 60 frames have run; the next one ends it.
    Frames(29);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 59.0f / 60.0f, 1e-6f);
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());
    // Time falls back to 0 at the end and doesn't stay at the clip's length.
    EXPECT_EQ(s->Time(), 0.0f);
    EXPECT_EQ(audio->Mixer().VoiceCount(), 0u);
    EXPECT_EQ(audio->ActiveSourceCount(), 0u);
}

TEST_F(AudioSourceTest, PlaybackRunsOnRealTimeWhateverTheTimeScale) {
    // Game time stands still, yet the half-second clip must still end after 30 frames.
    runtime->clock().SetTimeScale(0);
    AudioSource* s = MakeSource("Test/Half");
    s->Play();
    Frames(29);
    EXPECT_TRUE(s->IsPlaying());
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndTimeWraps) {
    AudioSource* s = MakeSource("Test/OneSecond", true);
    s->Play();
    // 2.5 s of a one-second loop is 0.5 s into the third pass, with 30 frames left to its end.
    Frames(150);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.5f, 1e-6f);
    // Clearing the flag while playing lets the clip end at its next end.
    s->loop = false;
    Frames(29);
    EXPECT_TRUE(s->IsPlaying());
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, DelayedStartWaitsInRealTime) {
    AudioSource* s = MakeSource("Test/OneSecond");
    // The wait takes 30 frames and the clip 60. After 45 frames the clip is 0.25 s in, and it ends
    // on frame 90.
    s->PlayDelayed(0.5f);
    EXPECT_TRUE(s->IsPlaying()) << "a scheduled clip counts as playing";
    Frames(30);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.0f) << "still waiting";
    Frames(15);
    EXPECT_NEAR(s->Time(), 0.25f, 1e-6f);
    Frames(44);
    EXPECT_TRUE(s->IsPlaying());
    Frames(1);
    EXPECT_FALSE(s->IsPlaying()) << "0.5 s of wait and 1 s of clip";

    s->PlayDelayed(-3);  // a negative delay is none
    Frames(1);
    EXPECT_NEAR(s->Time(), 1.0f / 60.0f, 1e-6f);
}

TEST_F(AudioSourceTest, PlayAgainRestartsAndSetClipStops) {
    AudioSource* s = MakeSource("Test/OneSecond");
    s->Play();
    Frames(30);
    s->Play();
    // Six frames count from the second Play and give 0.1 s; without a restart the time would be
    // 0.6 s.
    Frames(6);
    EXPECT_NEAR(s->Time(), 0.1f, 1e-6f);
    EXPECT_EQ(audio->Mixer().VoiceCount(), 1u) << "the first voice was replaced, not left playing";
    s->SetClip("Test/OneSecond");
    EXPECT_TRUE(s->IsPlaying()) << "same clip: nothing changes";
    s->SetClip("Test/Half");
    EXPECT_FALSE(s->IsPlaying());
    Frames(1);
    EXPECT_EQ(audio->Mixer().VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionUntilUnPause) {
    AudioSource* s = MakeSource("Test/OneSecond");
    s->Play();
    // 12 frames make 0.2 s, which must survive the two seconds of pause.
    Frames(12);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->IsPaused());
    Frames(120);
    EXPECT_NEAR(s->Time(), 0.2f, 1e-6f);
    s->UnPause();
    Frames(6);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.3f, 1e-6f);
    s->Pause();
    // Play on a paused source drops the pause along with the held position, so 3 frames later the
    // time is 0.05 s and not 0.35 s.
    s->Play();  // from the start again
    Frames(3);
    EXPECT_NEAR(s->Time(), 0.05f, 1e-6f);
}

TEST_F(AudioSourceTest, StopsWhenDisabledOrDestroyed) {
    const struct {
        const char* name;
        // The runtime is passed along because destroying goes through it, not through the source.
        std::function<void(engine::Runtime&, AudioSource&)> end;
    } cases[] = {
        {"Stop", [](engine::Runtime&, AudioSource& s) { s.Stop(); }},
        {"disable the source", [](engine::Runtime&, AudioSource& s) { s.SetEnabled(false); }},
        {"deactivate the object", [](engine::Runtime&, AudioSource& s) { s.gameObject().SetActive(false); }},
        {"Destroy the source", [](engine::Runtime& rt, AudioSource& s) { rt.Destroy(&s); }},
        {"Destroy the object", [](engine::Runtime& rt, AudioSource& s) { rt.Destroy(&s.gameObject()); }},
        {"DestroyImmediate",
         [](engine::Runtime& rt, AudioSource& s) { rt.DestroyImmediate(&s.gameObject()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop and the half-second one-shot both outlast the 3 frames of a case, so voices
        // that vanish were stopped and did not end by themselves.
        AudioSource* s = MakeSource("Test/OneSecond", true);
        s->Play();
        s->PlayOneShot("Test/Half");
        Frames(2);
        ASSERT_EQ(audio->Mixer().VoiceCount(), 2u);
        // Some cases destroy the source, after which the raw pointer must not be used. The
        // reference gives null for a destroyed one and is therefore taken beforehand.
        engine::Ref<AudioSource> ref(s);
        c.end(*runtime, *s);
        Frames(1);
        EXPECT_EQ(audio->Mixer().VoiceCount(), 0u);
        EXPECT_EQ(audio->ActiveSourceCount(), 0u);
        // Reached only when the source itself survives, as after Stop or a disable; it must then
        // report a clean stop.
        if (AudioSource* alive = ref.Get()) {
            EXPECT_FALSE(alive->IsPlaying());
            EXPECT_EQ(alive->Time(), 0.0f);
        }
    }
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
    auto* go = runtime->CreateObject("Jukebox");
    // Inactive before the component is added, so the source is first enabled by SetActive(true),
    // when its clip is already set.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = "Test/OneSecond";
    EXPECT_FALSE(s->IsPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());

    auto* quiet = runtime->CreateObject("Quiet");
    quiet->SetActive(false);
    auto* q = quiet->AddComponent<AudioSource>();
    q->clip = "Test/OneSecond";
    q->playOnAwake = false;
    quiet->SetActive(true);
    EXPECT_FALSE(q->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapWithoutTakingOverTheSource) {
    AudioSource* s = MakeSource("Test/OneSecond");
    s->PlayOneShot("Test/Short");
    s->PlayOneShot("Test/Short", 0.5f);
    // One-shots have voices of their own and don't make the source count as playing.
    EXPECT_FALSE(s->IsPlaying());
    Frames(1);
    EXPECT_EQ(audio->Mixer().VoiceCount(), 2u);
    // Six frames in all are 0.1 s, the length of the clip, so both voices end here.
    Frames(5);
    EXPECT_EQ(audio->Mixer().VoiceCount(), 0u);
    EXPECT_EQ(audio->ActiveSourceCount(), 0u);
}

TEST_F(AudioSourceTest, FadeMovesTheVolumeInRealTime) {
    runtime->clock().SetTimeScale(0);
    AudioSource* s = MakeSource("Test/OneSecond", true);
    s->Play();
    s->FadeTo(0.2f, 1.0f);
    EXPECT_TRUE(s->IsFading());
    Frames(30);
    // Halfway from 1 to 0.2 the volume is 0.6, and the gain computed from it follows.
    EXPECT_NEAR(s->volume, 0.6f, 1e-5f);
    EXPECT_NEAR(audio->GainFor(*s).left, 0.6f, 1e-5f);
    Frames(30);
    EXPECT_FLOAT_EQ(s->volume, 0.2f);
    EXPECT_FALSE(s->IsFading());
    EXPECT_TRUE(s->IsPlaying()) << "a fade does not stop the source";

    // The mixer's voice follows: a constant 1.0 clip renders at the faded volume.
    std::vector<float> out(2 * 256);
    audio->Mixer().Render(out.data(), 256);
    // Index 510 is the left sample of frame 255, the block's last, where the mixer's own ramp has
    // reached the new gain.
    EXPECT_FLOAT_EQ(out[510], 0.2f);

    // A stopped source fades too, a new fade replaces the old one, and a zero-length fade is immediate.
    s->Stop();
    s->FadeTo(1.0f, 0.5f);
    // Half of the first fade has run when the next call replaces it; a leftover would move the
    // volume off 0 again.
    Frames(15);
    s->FadeTo(0.0f, 0.0f);
    EXPECT_EQ(s->volume, 0.0f);
    EXPECT_FALSE(s->IsFading());
    s->FadeTo(7.0f, 0.25f);
    Frames(15);
    EXPECT_EQ(s->volume, 1.0f) << "targets are clamped to 0..1";
}

TEST_F(AudioSourceTest, RefusalsAreLoggedAndNothingPlays) {
    AudioSource* disabled = MakeSource("Test/OneSecond");
    disabled->SetEnabled(false);
    disabled->Play();
    EXPECT_FALSE(disabled->IsPlaying());
    EXPECT_TRUE(engine::Log::Contains("is disabled or inactive: cannot play Test/OneSecond"));

    AudioSource* empty = MakeSource("");
    empty->Play();
    EXPECT_FALSE(empty->IsPlaying());
    EXPECT_TRUE(engine::Log::Contains("has no clip to play"));

    AudioSource* missing = MakeSource("Audio/DoesNotExist");
    missing->Play();
    // Both ways of starting a clip must cope with a failed load and leave no voice behind.
    missing->PlayOneShot("Audio/DoesNotExist");
    EXPECT_FALSE(missing->IsPlaying());
    EXPECT_TRUE(engine::Log::Contains("audio clip Audio/DoesNotExist"));
    Frames(1);
    EXPECT_EQ(audio->Mixer().VoiceCount(), 0u);
    EXPECT_EQ(audio->ActiveSourceCount(), 0u);
}

// Uses no fixture, because this runtime must lack an audio system, so the log is silenced and
// restored by hand. The inner block ends the runtime's life before the log is checked, which takes
// its destruction into the test as well.
TEST(AudioSourceWithoutSystemTest, WarnsAndStaysSilent) {
    engine::Log::SetEcho(false);
    engine::Log::ClearCapture();
    {
        engine::Runtime rt;
        rt.SetActiveScene(rt.CreateScene("Test"));
        auto* s = rt.CreateObject("Speaker")->AddComponent<AudioSource>();
        s->clip = "Audio/Coin";
        s->Play();
        s->FadeTo(0.5f, 1.0f);
        EXPECT_FALSE(s->IsPlaying());
        EXPECT_EQ(s->volume, 0.5f) << "without a system a fade lands at once";
        rt.StepFrames(2);
    }
    EXPECT_TRUE(engine::Log::Contains("no AudioSystem in the runtime"));
    engine::Log::SetEcho(true);
}

}  // namespace
