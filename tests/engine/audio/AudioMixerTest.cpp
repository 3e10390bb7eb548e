/*
 * Drives the mixer directly, without a device or a runtime, by rendering short blocks and
 * comparing the samples. Output is interleaved stereo, so out[2 * i] is the left sample of frame i
 * and the next one is the right. Start returns an id through which a voice is later changed or
 * queried. Gain changes and stops ramp over the next rendered block, whatever its length, so a
 * test that wants the settled level renders one block first.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::StereoGain;

// Source and device rates are equal, so no resampling touches the values.
std::shared_ptr<const AudioClip> Constant(float value, int frames, int channels = 1) {
    return AudioClip::FromSamples(std::vector<float>(static_cast<size_t>(frames * channels), value), channels,
                                  48000, 48000);
}

// A mono clip whose frame i holds i / 1000, so a rendered sample tells which frame was played.
std::shared_ptr<const AudioClip> Ramp(int frames) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<size_t>(i)] = static_cast<float>(i) / 1000.0f;
    return AudioClip::FromSamples(std::move(s), 1, 48000, 48000);
}

std::vector<float> Render(AudioMixer& m, int frames) {
    // Filled with a value that no clamped mix can produce, so a sample the mixer failed to write
    // would show up.
    std::vector<float> out(static_cast<size_t>(frames) * AudioMixer::OutputChannels, 99.0f);
    m.Render(out.data(), frames);
    return out;
}

TEST(AudioMixerTest, MixesVoicesWithTheirGainsAndClampsTheSum) {
    AudioMixer m;
    m.Start(Constant(0.25f, 100), false, {1.0f, 0.5f});
    std::vector<float> stereo;
    for (int i = 0; i < 100; ++i) {
        stereo.push_back(0.1f);
        stereo.push_back(-0.2f);
    }
    m.Start(AudioClip::FromSamples(stereo, 2, 48000, 48000), false, {1.0f, 1.0f});
    // The mono voice feeds both sides through its gains, 0.25 * 1 and 0.25 * 0.5, and the stereo
    // voice adds 0.1 left and -0.2 right.
    auto out = Render(m, 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(out[2 * i], 0.25f + 0.1f);
        EXPECT_FLOAT_EQ(out[2 * i + 1], 0.125f - 0.2f);
    }

    // Three loud voices would sum past full scale: the output is clamped, never wrapped or overflowing.
    AudioMixer loud;
    for (int v = 0; v < 3; ++v)
        loud.Start(Constant(0.8f, 100), false, {1, 1});
    // At zero gain this voice adds nothing, so the sum stays 3 * 0.8 = 2.4 and is clamped to 1.
    loud.Start(Constant(-0.9f, 100, 1), false, {0, 0});
    auto clipped = Render(loud, 4);
    for (float s : clipped)
        EXPECT_FLOAT_EQ(s, 1.0f);
    AudioMixer low;
    // Each voice gives -0.8 * 4 = -3.2, so the sum of -9.6 is clamped at the lower end.
    for (int v = 0; v < 3; ++v)
        low.Start(Constant(-0.8f, 100), false, {4, 4});
    for (float s : Render(low, 4))
        EXPECT_FLOAT_EQ(s, -1.0f);
}

TEST(AudioMixerTest, SilenceWhenNothingPlays) {
    AudioMixer m;
    for (float s : Render(m, 16))
        EXPECT_EQ(s, 0.0f);
}

TEST(AudioMixerTest, OneShotEndsExactlyAtItsLastFrame) {
    AudioMixer m;
    const auto id = m.Start(Ramp(10), false, {1, 1});
    auto out = Render(m, 16);
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(out[2 * i], i / 1000.0f);
    for (int i = 10; i < 16; ++i)
        EXPECT_EQ(out[2 * i], 0.0f);
    // An ended voice has no position at all, which tells it apart from one at frame 0.
    EXPECT_FALSE(m.Position(id).has_value());
    EXPECT_EQ(m.VoiceCount(), 0u);

    // Ending on a block boundary counts as ended too, not one block later.
    const auto exact = m.Start(Ramp(8), false, {1, 1});
    Render(m, 8);
    EXPECT_FALSE(m.Position(exact).has_value());
}

TEST(AudioMixerTest, LoopWrapsInsideABlock) {
    AudioMixer m;
    const auto id = m.Start(Ramp(5), true, {1, 1});
    auto out = Render(m, 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_FLOAT_EQ(out[2 * i], (i % 5) / 1000.0f) << i;
    // 12 frames of a 5-frame loop are two full passes and 2 frames.
    EXPECT_EQ(m.Position(id), 2);
    // Clearing the loop doesn't cut the voice off: the 3 frames left of this pass still play, and
    // then it ends inside the next block.
    m.SetLoop(id, false);
    Render(m, 12);
    EXPECT_FALSE(m.Position(id).has_value());
}

TEST(AudioMixerTest, NegativeStartWaitsThatManyFrames) {
    AudioMixer m;
    const auto id = m.Start(Ramp(100), false, {1, 1}, -5);
    // A negative position is the number of frames still to wait.
    EXPECT_EQ(m.Position(id), -5);
    auto out = Render(m, 8);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(out[2 * i], 0.0f);
    // Output frame 5 is the clip's frame 0. Of the 8 frames rendered, 5 went to the wait, which
    // leaves position 3.
    EXPECT_FLOAT_EQ(out[2 * 5], 0.0f / 1000);
    EXPECT_FLOAT_EQ(out[2 * 7], 2.0f / 1000);
    EXPECT_EQ(m.Position(id), 3);

    // The null device's advance counts the wait the same way.
    AudioMixer n;
    const auto w = n.Start(Ramp(100), false, {1, 1}, -50);
    n.Advance(30);
    EXPECT_EQ(n.Position(w), -20);
    // This step crosses from waiting to playing: 20 frames finish the wait and 10 go to the clip.
    n.Advance(30);
    EXPECT_EQ(n.Position(w), 10);
}

TEST(AudioMixerTest, GainChangesRampAcrossOneBlock) {
    AudioMixer m;
    const auto id = m.Start(Constant(1.0f, 1000), false, {1, 1});
    m.SetGain(id, {0, 0.5f});
    auto out = Render(m, 4);
    // Linear from the old gain to the new one, reaching it on the block's last frame.
    const float left[4] = {0.75f, 0.5f, 0.25f, 0.0f};
    // Frame i has the gain old + (new - old) * (i + 1) / 4, so the right side starts at 1 - 0.5 /
    // 4 = 0.875.
    const float right[4] = {0.875f, 0.75f, 0.625f, 0.5f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(out[2 * i], left[i]);
        EXPECT_FLOAT_EQ(out[2 * i + 1], right[i]);
    }
    out = Render(m, 2);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
}

TEST(AudioMixerTest, MasterGainZeroSilencesAfterItsRamp) {
    AudioMixer m;
    m.Start(Constant(0.5f, 1000), true, {1, 1});
    m.SetMasterGain(0);
    auto ramp = Render(m, 4);
    // The first frame is still audible at 0.5 * 0.75; index 6 is the left sample of the last of 4
    // frames, where the ramp reaches zero.
    EXPECT_GT(ramp[0], 0.0f);
    EXPECT_FLOAT_EQ(ramp[6], 0.0f);
    for (float s : Render(m, 64))
        EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(m.VoiceCount(), 1u) << "a silenced mix keeps playing";
    m.SetMasterGain(1);
    // This block carries the ramp back up, so only the next one is at full level.
    Render(m, 4);
    EXPECT_FLOAT_EQ(Render(m, 1)[0], 0.5f);
}

TEST(AudioMixerTest, StopFadesOutOverOneBlockThenDrops) {
    AudioMixer m;
    const auto id = m.Start(Constant(1.0f, 1000), false, {1, 1});
    // The voice is gone at once for queries, yet the mixer keeps it for one more block to fade it
    // out, since a sudden jump to zero would be heard as a click.
    m.Stop(id);
    EXPECT_FALSE(m.Position(id).has_value()) << "stopped at once for the main thread";
    EXPECT_EQ(m.VoiceCount(), 0u);
    auto out = Render(m, 4);
    EXPECT_FLOAT_EQ(out[0], 0.75f);
    EXPECT_FLOAT_EQ(out[6], 0.0f);
    for (float s : Render(m, 4))
        EXPECT_EQ(s, 0.0f);
}

TEST(AudioMixerTest, PausedVoicesHoldTheirPlace) {
    AudioMixer m;
    const auto id = m.Start(Ramp(100), false, {1, 1});
    Render(m, 10);
    m.SetPaused(id, true);
    for (float s : Render(m, 10))
        EXPECT_EQ(s, 0.0f);
    // Advance must skip paused voices just as Render does.
    m.Advance(10);
    EXPECT_EQ(m.Position(id), 10);
    m.SetPaused(id, false);
    EXPECT_FLOAT_EQ(Render(m, 1)[0], 10 / 1000.0f);
}

TEST(AudioMixerTest, BadGainsAreTamed) {
    AudioMixer m;
    // Not-a-number becomes 0 and the gain of 100 is capped at 4, so the right side gives 0.1 * 4 =
    // 0.4. A new voice starts at its gain without a ramp.
    const auto id = m.Start(Constant(0.1f, 100), false, {std::numeric_limits<float>::quiet_NaN(), 100.0f});
    auto out = Render(m, 2);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], 0.4f);
    m.SetGain(id, {-1, std::numeric_limits<float>::infinity()});
    m.SetMasterGain(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(m.MasterGain(), 0.0f);
    // Id 0 means that no voice was started.
    EXPECT_EQ(m.Start(nullptr, false, {1, 1}), 0u);
}

}  // namespace
