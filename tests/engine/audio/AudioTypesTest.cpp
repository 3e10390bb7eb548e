/*
 * Checks the volume maths of 3D sound, distance rolloff and stereo balance, against tables of
 * expected gains that include out-of-range and NaN inputs. It then registers the audio component
 * types, looks them up by name in the shared type registry, and sets the fields of a created
 * source through text, which must read back exactly as written.
 */
#include "engine/audio/AudioRegistration.h"
#include "engine/audio/AudioTypes.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"

namespace {

using engine::AudioRolloffMode;

TEST(AudioTypesTest, RolloffGainByDistance) {
    constexpr auto Log = AudioRolloffMode::Logarithmic;
    constexpr auto Lin = AudioRolloffMode::Linear;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In linear mode from 2 to 12, a distance of 9.5 leaves 2.5 of the 10 units, so the gain is
    // 0.25. In logarithmic mode a min of 0 or NaN acts as 0.001, so at 0.002 the gain is 0.001 /
    // 0.002 = 0.5.
    const struct {
        AudioRolloffMode mode;
        float minD, maxD, distance, gain;
    } cases[] = {
        // Logarithmic: min / max(distance, min), whatever maxDistance says.
        {Log, 1, 500, 0, 1},
        {Log, 1, 500, 1, 1},
        {Log, 1, 500, 2, 0.5f},
        {Log, 1, 500, 4, 0.25f},
        {Log, 1, 500, 1000, 0.001f},
        {Log, 5, 500, 3, 1},
        {Log, 5, 500, 10, 0.5f},
        {Log, 5, 500, 50, 0.1f},
        {Log, 5, 10, 50, 0.1f},
        // Linear: 1 at min, straight down to 0 at max, 0 beyond.
        {Lin, 2, 12, 0, 1},
        {Lin, 2, 12, 2, 1},
        {Lin, 2, 12, 7, 0.5f},
        {Lin, 2, 12, 9.5f, 0.25f},
        {Lin, 2, 12, 12, 0},
        {Lin, 2, 12, 40, 0},
        // Degenerate settings: a hard edge at min, a tiny min, a negative or NaN distance as 0.
        {Lin, 5, 5, 4, 1},
        {Lin, 5, 3, 6, 0},
        {Log, 0, 500, 0.002f, 0.5f},
        {Log, nan, 500, 0.002f, 0.5f},
        {Log, 1, 500, -3, 1},
        {Lin, 1, 10, nan, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.mode == Log ? "log" : "linear") << " min " << c.minD << " max "
                                        << c.maxD << " at " << c.distance);
        EXPECT_NEAR(engine::RolloffGain(c.mode, c.minD, c.maxD, c.distance), c.gain, 1e-6f);
    }
}

TEST(AudioTypesTest, BalancePan) {
    // Panning turns down the far side and leaves the near one at 1: a pan of 0.5 gives left 1 -
    // 0.5 = 0.5 and right 1. Values beyond -1 and 1 are clamped, so -7 is full left, and NaN
    // counts as centre.
    const struct {
        float pan, left, right;
    } cases[] = {
        {0, 1, 1},          {-1, 1, 0}, {1, 0, 1}, {0.5f, 0.5f, 1},
        {-0.25f, 1, 0.75f}, {-7, 1, 0}, {3, 0, 1}, {std::numeric_limits<float>::quiet_NaN(), 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pan);
        const auto g = engine::PanGain(c.pan);
        EXPECT_FLOAT_EQ(g.left, c.left);
        EXPECT_FLOAT_EQ(g.right, c.right);
    }
}

TEST(AudioTypesTest, AudioSourceFieldsAreRegistered) {
    engine::RegisterAudioTypes();
    engine::RegisterAudioTypes();  // twice is harmless
    const auto& reg = engine::TypeRegistry::Get();
    const engine::TypeInfo* info = reg.Find("AudioSource");
    ASSERT_NE(info, nullptr);
    ASSERT_NE(reg.Find("AudioListener"), nullptr);
    auto made = reg.Create("AudioSource");
    ASSERT_NE(made, nullptr);
    auto& source = static_cast<engine::AudioSource&>(*made);
    const struct {
        const char* field;
        const char* text;
    } sets[] = {{"clip", "Audio/Coin"}, {"loop", "true"},         {"volume", "0.25"},
                {"mute", "true"},       {"playOnAwake", "false"}, {"spatialBlend", "1"},
                {"minDistance", "3"},   {"maxDistance", "40"},    {"rolloffMode", "Linear"}};
    for (const auto& s : sets) {
        SCOPED_TRACE(s.field);
        const engine::FieldInfo* f = info->FindField(s.field);
        ASSERT_NE(f, nullptr);
        // Text goes in through fromText and must come back from toText unchanged, so the spelling
        // in the table has to be the form toText prints, such as 0.25 or Linear.
        EXPECT_TRUE(f->fromText(source, s.text));
        EXPECT_EQ(f->toText(source), s.text);
    }
    EXPECT_EQ(source.clip, "Audio/Coin");
    EXPECT_TRUE(source.loop);
    EXPECT_EQ(source.rolloffMode, AudioRolloffMode::Linear);
    // An unknown enum name is reported by a false return.
    EXPECT_FALSE(info->FindField("rolloffMode")->fromText(source, "Cubic"));
}

}  // namespace
