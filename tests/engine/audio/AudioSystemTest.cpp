/*
 * Checks how the audio system turns a source's place, volume and mute, the listener's pose and the
 * static listener volume into what is heard. Some tests ask for the computed stereo gain directly,
 * others render the mixer and read the samples. Gains reach the voices once a frame, so a change
 * needs a stepped frame before it can be heard, and then a rendered block for the mixer's ramp.
 * The listener volume outlives the runtime and is reset on both sides of each test.
 */
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "tests/engine/audio/AudioTestClips.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using engine::AudioListener;
using engine::AudioRolloffMode;
using engine::AudioSource;
using engine::AudioSystem;
using engine::Vec3;

class AudioSystemTest : public testsupport::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        engine::AudioClip::ClearCache();
        AudioSystem::SetListenerVolume(1);
        audio = AudioSystem::Create(true);
        // The clip holds a constant 0.5, so a sample heard from one voice is half its gain.
        audiotest::AddConstantClip("Test/Tone", 1.0, 0.5f);
    }
    void TearDown() override {
        AudioSystem::SetListenerVolume(1);
        RuntimeFixture::TearDown();
        engine::AudioClip::ClearCache();
    }
    AudioSource* MakeSource(Vec3 position, float blend) {
        auto* go = runtime->CreateObject("Speaker");
        go->transform().SetPosition(position);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = "Test/Tone";
        // Looped, so the source can't run out while a test steps frames and renders blocks.
        s->loop = true;
        s->spatialBlend = blend;
        return s;
    }
    // Left and right of the mix once a gain change has ramped in.
    std::pair<float, float> Heard() {
        std::vector<float> out(2 * 64);
        audio->Mixer().Render(out.data(), 64);
        // The second block overwrites the first, which held the ramp. Indices 126 and 127 are the
        // left and right of its last frame.
        audio->Mixer().Render(out.data(), 64);
        return {out[126], out[127]};
    }

    AudioSystem* audio = nullptr;
};

TEST_F(AudioSystemTest, HeadlessCreateUsesTheNullDeviceOnce) {
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->Device().IsNull());
    EXPECT_EQ(audio->SampleRate(), 48000);
    EXPECT_EQ(AudioSystem::Current(), audio);
    // A second call hands back the existing system with a logged message and doesn't replace it.
    EXPECT_EQ(AudioSystem::Create(true), audio);
    EXPECT_TRUE(engine::Log::Contains("already has an audio system"));
}

TEST_F(AudioSystemTest, SpatialGainFollowsDistanceAndPanFromTheListener) {
    auto* ears = runtime->CreateObject("Camera");
    ears->AddComponent<AudioListener>();
    // With logarithmic rolloff the gain is minDistance / distance: 4 units away gives 0.25. A
    // source fully to one side is silent on the other, and one straight ahead is equal on both.
    const struct {
        const char* name;
        Vec3 position;
        float blend;
        AudioRolloffMode mode;
        float yaw;  // listener's turn in degrees: at 180 its right is world left
        // The blend mixes flat and placed sound. At 0.5 and 4 units right, the distance gain is
        // halfway between 1 and 0.25, so 0.625. The pan is halved too, which leaves the left side
        // half of that, 0.3125.
        float left, right;
    } cases[] = {
        {"flat source ignores distance", {100, 0, 0}, 0, AudioRolloffMode::Logarithmic, 0, 1, 1},
        {"ahead, twice min distance", {0, 0, 2}, 1, AudioRolloffMode::Logarithmic, 0, 0.5f, 0.5f},
        {"right, four times", {4, 0, 0}, 1, AudioRolloffMode::Logarithmic, 0, 0, 0.25f},
        {"left, twice", {-2, 0, 0}, 1, AudioRolloffMode::Logarithmic, 0, 0.5f, 0},
        {"half placed, right, four times",
         {4, 0, 0},
         0.5f,
         AudioRolloffMode::Logarithmic,
         0,
         0.3125f,
         0.625f},
        {"listener turned round", {4, 0, 0}, 1, AudioRolloffMode::Logarithmic, 180, 0.25f, 0},
        {"linear half way", {0, 0, 5.5f}, 1, AudioRolloffMode::Linear, 0, 0.5f, 0.5f},
        {"linear past max", {0, 0, 11}, 1, AudioRolloffMode::Linear, 0, 0, 0},
        {"on the listener", {0, 0, 0}, 1, AudioRolloffMode::Logarithmic, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ears->transform().SetEulerAngles({0, c.yaw, 0});
        AudioSource* s = MakeSource(c.position, c.blend);
        s->rolloffMode = c.mode;
        s->minDistance = 1;
        // The linear mode falls from 1 at minDistance to 0 at maxDistance: at 5.5 units it is (10
        // - 5.5) / (10 - 1) = 0.5, and past 10 it stays at 0.
        s->maxDistance = 10;
        const auto g = audio->GainFor(*s);
        EXPECT_NEAR(g.left, c.left, 1e-5f);
        EXPECT_NEAR(g.right, c.right, 1e-5f);
        runtime->DestroyImmediate(&s->gameObject());
    }
}

TEST_F(AudioSystemTest, WithoutAListenerPlacedSourcesSoundFlat) {
    // With nobody to measure from, the 30 units are ignored and the gain is the plain volume on
    // both sides.
    AudioSource* s = MakeSource({30, 0, 0}, 1);
    s->volume = 0.5f;
    EXPECT_EQ(audio->GainFor(*s), (engine::StereoGain{0.5f, 0.5f}));
    s->mute = true;
    EXPECT_EQ(audio->GainFor(*s), (engine::StereoGain{0, 0}));
}

TEST_F(AudioSystemTest, VoicesFollowTheirSourceEachFrame) {
    runtime->CreateObject("Camera")->AddComponent<AudioListener>();
    AudioSource* s = MakeSource({0, 0, 1}, 1);
    s->Play();
    Frames(1);
    auto [l1, r1] = Heard();
    EXPECT_FLOAT_EQ(l1, 0.5f);
    EXPECT_FLOAT_EQ(r1, 0.5f);
    // Four units to the left give a gain of 0.25 on that side, times the 0.5 tone: 0.125.
    s->transform().SetPosition({-4, 0, 0});
    Frames(1);
    auto [l2, r2] = Heard();
    EXPECT_FLOAT_EQ(l2, 0.125f);
    EXPECT_FLOAT_EQ(r2, 0.0f);
    s->mute = true;
    Frames(1);
    EXPECT_EQ(Heard().first, 0.0f);
    EXPECT_TRUE(s->IsPlaying()) << "muted, not stopped";
}

TEST_F(AudioSystemTest, ListenerVolumeZeroSilencesEverything) {
    AudioSource* a = MakeSource({0, 0, 0}, 0);
    AudioSource* b = MakeSource({0, 0, 0}, 0);
    a->Play();
    b->Play();
    Frames(1);
    // Two flat 0.5 tones add up to exactly 1, the mixer's limit, so nothing is clamped.
    EXPECT_FLOAT_EQ(Heard().first, 1.0f);
    AudioSystem::SetListenerVolume(0);
    EXPECT_EQ(AudioSystem::ListenerVolume(), 0.0f);
    Frames(1);
    std::vector<float> out(2 * 512);
    audio->Mixer().Render(out.data(), 512);
    // Rendered twice because the first block still holds the ramp down; only the second must be
    // silent from its first sample.
    audio->Mixer().Render(out.data(), 512);
    for (float v : out)
        ASSERT_EQ(v, 0.0f);
    EXPECT_TRUE(a->IsPlaying()) << "silenced sources keep playing";
    AudioSystem::SetListenerVolume(0.25f);
    Frames(1);
    // The listener volume scales the whole mix: 0.25 * (0.5 + 0.5).
    EXPECT_FLOAT_EQ(Heard().first, 0.25f);
    // Values above 1 are clamped, so the listener volume can't amplify.
    AudioSystem::SetListenerVolume(3);
    EXPECT_EQ(AudioSystem::ListenerVolume(), 1.0f);
}

}  // namespace
