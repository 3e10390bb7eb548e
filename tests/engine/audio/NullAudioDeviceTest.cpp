/*
 * Checks that the null device moves playing voices forward by the seconds given to Update.
 */
#include "engine/audio/NullAudioDevice.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace {

TEST(NullAudioDeviceTest, AdvancesVoicesByRealTimeCarryingFractions) {
    // 44100 / 144 is 306.25 frames per update: the quarters must add up, not be dropped.
    engine::NullAudioDevice dev(44100);
    auto clip = engine::AudioClip::FromSamples(std::vector<float>(200000, 0.0f), 1, 44100, 44100);
    const auto id = dev.Mixer().Start(clip, false, {1, 1});
    // 144 updates of 306.25 frames make exactly 44100; dropping the quarters would stop at 306 *
    // 144 = 44064.
    for (int i = 0; i < 144; ++i)
        dev.Update(1.0 / 144.0);
    EXPECT_EQ(dev.Mixer().Position(id), 44100);
    // Negative, NaN and zero times must leave the position alone.
    dev.Update(-1);
    dev.Update(std::numeric_limits<double>::quiet_NaN());
    dev.Update(0);
    EXPECT_EQ(dev.Mixer().Position(id), 44100);
    EXPECT_TRUE(dev.IsNull());
    EXPECT_EQ(engine::NullAudioDevice(0).SampleRate(), 1);
}

}  // namespace
