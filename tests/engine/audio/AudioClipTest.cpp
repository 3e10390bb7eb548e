/*
 * Checks how WAV and Ogg bytes become float clips, how they are resampled to the device rate, and
 * how clips are loaded by path through a cache. The helpers at the top assemble a complete WAV
 * file in memory, which the tests pass to the decoder whole, cut short or with bytes overwritten.
 * A refusal is judged by two things together: a null clip and the text captured in the log. The
 * log capture, the clip cache and the content root are shared static state, so the fixture sets
 * them up before each test, and tests that count messages per case clear the capture themselves.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace {

using engine::AudioClip;
using Bytes = std::vector<uint8_t>;

// Keeps the low 16 bits of v and writes the low byte first, as WAV requires: 0x1234 becomes 34 12.
void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// The low half goes first, so the four bytes stay little-endian: 48000 (0xBB80) becomes 80 BB 00
// 00.
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so a shorter name needs its padding, as in
// "fmt ".
void PutTag(Bytes& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

// The test cases fill this by position, as in {1, 2, 48000, 16}, so reordering the fields would
// silently change their meaning.
struct WavLayout {
    uint16_t format = 1;  // 1 PCM, 3 float, 0xFFFE extensible (PCM inside)
    uint16_t channels = 1;
    uint32_t rate = 48000;
    uint16_t bits = 16;
};

// A WAV file with a "LIST" chunk before the format (parsers must skip unknown chunks) and the given samples.
Bytes MakeWav(const WavLayout& s, const Bytes& sampleBytes) {
    Bytes fmt;
    Put16(fmt, s.format);
    Put16(fmt, s.channels);
    Put32(fmt, s.rate);
    // Bytes per second: 48000 Hz, 2 channels and 16 bits give 192000.
    Put32(fmt, s.rate * s.channels * s.bits / 8);
    // Bytes per frame, 4 for 16-bit stereo. The decoder refuses a value that disagrees with the
    // channels and bits.
    Put16(fmt, static_cast<uint16_t>(s.channels * s.bits / 8));
    Put16(fmt, s.bits);
    // The extension's 22 bytes are 2 for the valid bits, 4 for the channel mask and 16 for the
    // subformat, whose first two bytes carry the format code. With the size field the chunk grows
    // from 16 to 40 bytes.
    if (s.format == 0xFFFE) {
        Put16(fmt, 22);  // extension size
        Put16(fmt, s.bits);
        Put32(fmt, s.channels == 2 ? 3 : 4);  // channel mask
        Put16(fmt, 1);                        // KSDATAFORMAT_SUBTYPE_PCM starts with 0x0001
        const uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                  0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), rest, rest + 14);
    }
    Bytes b;
    PutTag(b, "RIFF");
    Put32(b, 0);  // patched below
    PutTag(b, "WAVE");
    PutTag(b, "LIST");
    Put32(b, 3);  // odd size: a pad byte follows
    // Three bytes of content and the pad, which the size above does not count. A parser that steps
    // by the size alone would look for the next chunk one byte early.
    b.insert(b.end(), {'a', 'b', 'c', 0});
    PutTag(b, "fmt ");
    Put32(b, static_cast<uint32_t>(fmt.size()));
    b.insert(b.end(), fmt.begin(), fmt.end());
    PutTag(b, "data");
    Put32(b, static_cast<uint32_t>(sampleBytes.size()));
    b.insert(b.end(), sampleBytes.begin(), sampleBytes.end());
    // The RIFF size leaves out the tag and the size field itself, 8 bytes in all, and is known
    // only once the chunks are written.
    const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    std::memcpy(b.data() + 4, &riff, 4);
    return b;
}

// The cast to unsigned keeps the two's complement bits, so -32768 is written as 00 80.
Bytes Pcm16(std::initializer_list<int16_t> v) {
    Bytes b;
    for (int16_t s : v)
        Put16(b, static_cast<uint16_t>(s));
    return b;
}

class AudioClipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::ClearCapture();
        // Failed loads are remembered as well as clips, so a leftover entry could swallow an error
        // that a test expects.
        AudioClip::ClearCache();
        // Read before the root is replaced, so that TearDown can put the old one back for other
        // tests.
        previousRoot_ = engine::Resources::ContentRoot();
        engine::Resources::SetContentRoot(GH_CONTENT_DIR);
    }
    void TearDown() override {
        engine::Resources::SetContentRoot(previousRoot_);
        AudioClip::ClearCache();
        engine::Log::SetEcho(true);
    }

  private:
    std::string previousRoot_;
};

struct FormatCase {
    const char* name;
    WavLayout layout;
    Bytes samples;
    std::vector<float> expected;  // decoded, interleaved
};

TEST_F(AudioClipTest, DecodesEveryPcmLayout) {
    float f[3] = {0.5f, -0.25f, 1.0f};
    Bytes floats(sizeof f);
    // The float layout stores the values as they are, so their raw bytes serve as sample data.
    std::memcpy(floats.data(), f, sizeof f);
    // Signed integers are divided by 2^(bits-1): 24-bit bytes 00 00 40 are 0x400000, and 4194304 /
    // 8388608 is 0.5. 8-bit samples are unsigned with 128 as zero, so 255 gives 127/128 and 0
    // gives -1.
    const std::vector<FormatCase> cases = {
        {"8-bit mono", {1, 1, 48000, 8}, {128, 255, 0, 192}, {0.0f, 127.0f / 128, -1.0f, 0.5f}},
        {"16-bit mono", {1, 1, 48000, 16}, Pcm16({0, 16384, -32768, 32767}), {0, 0.5f, -1, 32767.0f / 32768}},
        {"16-bit stereo", {1, 2, 48000, 16}, Pcm16({16384, -16384, 8192, 0}), {0.5f, -0.5f, 0.25f, 0}},
        {"24-bit mono", {1, 1, 48000, 24}, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}, {0.5f, -0.5f}},
        {"32-bit int mono", {1, 1, 48000, 32}, {0, 0, 0, 0x40, 0, 0, 0, 0x80}, {0.5f, -1.0f}},
        {"32-bit float mono", {3, 1, 48000, 32}, floats, {0.5f, -0.25f, 1.0f}},
        {"extensible 16-bit stereo", {0xFFFE, 2, 48000, 16}, Pcm16({16384, 8192}), {0.5f, 0.25f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = AudioClip::FromWav(MakeWav(c.layout, c.samples), 48000, c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Channels(), c.layout.channels);
        EXPECT_EQ(clip->SampleRate(), 48000);
        ASSERT_EQ(clip->Samples().size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(clip->Samples()[i], c.expected[i], 1e-6f) << "sample " << i;
    }
    // Decoding a good file is silent, which includes skipping the unknown LIST chunk.
    EXPECT_EQ(engine::Log::Captured().size(), 0u);
}

TEST_F(AudioClipTest, ResamplesToTheDeviceRateAtLoad) {
    // A ramp at 24 kHz played on a 48 kHz device: twice the frames, the in-between ones interpolated.
    auto clip = AudioClip::FromWav(MakeWav({1, 1, 24000, 16}, Pcm16({0, 8192, 16384, 24576})), 48000);
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->Frames(), 8);
    // Output frame i reads input position i/2. Frame 1 lies between 0 and 0.25 and gives 0.125;
    // frame 5 is at 2.5, between 0.5 and 0.75, and gives 0.625.
    EXPECT_NEAR(clip->Samples()[1], 0.125f, 1e-6f);
    EXPECT_NEAR(clip->Samples()[2], 0.25f, 1e-6f);
    EXPECT_NEAR(clip->Samples()[5], 0.625f, 1e-6f);
    EXPECT_NEAR(clip->Length(), 4.0 / 24000, 1e-9);

    // 44.1 kHz to 48 kHz keeps the length in seconds (to within a frame).
    std::vector<float> second(44100, 0.1f);
    auto up = AudioClip::FromSamples(second, 1, 44100, 48000);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->Frames(), 48000);
    // The last output frame maps to about input 44099.08, beyond the last input frame 44099. It
    // must hold that frame's value and not blend towards zero.
    EXPECT_FLOAT_EQ(up->Samples().back(), 0.1f);
}

// The cut and patched cases each spoil one spot of a valid file, so the message shows which check
// refused it. Keeping all but 3 bytes leaves 5 of the 8 declared sample bytes, while a declared
// data size of 1 is less than one 2-byte frame and so yields no samples.
TEST_F(AudioClipTest, RefusesMalformedFilesWithAnError) {
    const Bytes good = MakeWav({1, 1, 48000, 16}, Pcm16({1, 2, 3, 4}));
    auto truncated = [&](size_t keep) {
        return Bytes(good.begin(), good.begin() + static_cast<ptrdiff_t>(keep));
    };
    // Overwrites in place without changing the length, so the offset plus the number of bytes must
    // stay within the file.
    auto patched = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<ptrdiff_t>(at));
        return b;
    };
    // Offsets in `good`: RIFF header 0..11, LIST chunk 12..23, "fmt " 24 (size 28, body 32..47), "data" 48.
    const struct {
        const char* name;
        Bytes bytes;
        // The end of the expected message, after the clip's name.
        const char* why;
    } cases[] = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "not a RIFF/WAVE file"},
        {"header only", truncated(12), "no fmt chunk"},
        {"cut in the samples", truncated(good.size() - 3), "truncated sample data"},
        {"cut in the format", truncated(40), "truncated chunk"},
        {"no data chunk", truncated(48), "no data chunk"},
        {"huge chunk size", patched(28, {0xff, 0xff, 0xff, 0xff}), "truncated chunk"},
        {"three channels", patched(34, {3, 0}), "unsupported channel count 3"},
        {"12 bits", patched(46, {12, 0}), "unsupported bits per sample 12"},
        {"rate 0", patched(36, {0, 0, 0, 0}), "bad sample rate"},
        {"compressed", patched(32, {2, 0}), "unsupported sample format 2"},
        {"block align", patched(44, {7, 0}), "inconsistent block alignment"},
        {"no samples", patched(52, {1, 0, 0, 0}), "no samples"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::ClearCapture();
        EXPECT_EQ(AudioClip::FromWav(c.bytes, 48000, "bad.wav"), nullptr);
        // Exactly one message for each refusal; the capture was cleared just above, so earlier
        // cases don't count.
        ASSERT_EQ(engine::Log::Captured().size(), 1u);
        EXPECT_EQ(engine::Log::Captured()[0].level, engine::LogLevel::Error);
        EXPECT_TRUE(engine::Log::Contains(std::string("audio clip bad.wav: ") + c.why))
            << engine::Log::Captured()[0].text;
    }
}

TEST_F(AudioClipTest, RandomDamageNeverCrashes) {
    // Seeded corruption of a good file: every result is either a clip or a logged refusal.
    const Bytes good = MakeWav({1, 2, 44100, 16}, Pcm16({1, 2, 3, 4, 5, 6, 7, 8}));
    // A fixed seed repeats the same damage on every run, so the round number in a failure is
    // enough to reproduce it.
    std::mt19937 rng(1234);
    for (int round = 0; round < 2000; ++round) {
        Bytes b = good;
        const int hits = 1 + static_cast<int>(rng() % 4);
        for (int h = 0; h < hits; ++h)
            b[rng() % b.size()] = static_cast<uint8_t>(rng());
        // About one round in three is also cut. The remainder is below the current size, so the
        // file always gets shorter and may become empty.
        if (rng() % 3 == 0) b.resize(rng() % b.size());
        engine::Log::ClearCapture();
        if (AudioClip::FromWav(b, 48000) == nullptr) {
            // The capture is cleared in each round, so a message from an earlier one can't stand
            // in for a missing one.
            ASSERT_TRUE(engine::Log::Contains("audio clip")) << "round " << round;
        }
    }
}

TEST_F(AudioClipTest, RefusesBrokenOggStreams) {
    const Bytes notOgg = {'R', 'I', 'F', 'F', 0, 0};
    // Starts with the real Ogg page marker, so it gets past the first check and fails in the
    // stream reader, with a different message.
    Bytes garbage = {'O', 'g', 'g', 'S'};
    std::mt19937 rng(7);
    for (int i = 0; i < 4000; ++i)
        garbage.push_back(static_cast<uint8_t>(rng()));
    EXPECT_EQ(AudioClip::FromOgg(notOgg, 48000, "a.ogg"), nullptr);
    EXPECT_TRUE(engine::Log::Contains("audio clip a.ogg: not an Ogg file"));
    EXPECT_EQ(AudioClip::FromOgg(garbage, 48000, "b.ogg"), nullptr);
    EXPECT_TRUE(engine::Log::Contains("audio clip b.ogg: not a readable Ogg Vorbis stream"));
}

TEST_F(AudioClipTest, LoadsContentClipsThroughTheCache) {
    // The placeholder clips written by tools/synth-sounds.
    for (const char* path : {"Audio/Button1", "Audio/Coin", "Audio/Build", "Audio/Engine", "Audio/Music"}) {
        SCOPED_TRACE(path);
        auto clip = AudioClip::Load(path, 48000);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->SampleRate(), 48000);
        EXPECT_EQ(clip->Name(), path);
        // Compares pointers: the same clip object must come back, not an equal copy.
        EXPECT_EQ(AudioClip::Load(path, 48000), clip) << "second load is served from the cache";
    }
    EXPECT_NEAR(AudioClip::Load("Audio/Engine", 48000)->Length(), 2.0, 1e-4);
    EXPECT_EQ(AudioClip::Load("Audio/Music", 48000)->Channels(), 2);
    // Samples are resampled at load, so the device rate must be part of the cache key. Sharing one
    // entry would play the clip at the wrong speed.
    EXPECT_NE(AudioClip::Load("Audio/Coin", 22050), AudioClip::Load("Audio/Coin", 48000));
    EXPECT_EQ(engine::Log::Captured().size(), 0u);
}

TEST_F(AudioClipTest, MissingAndEscapingPathsAreRefusedAndReportedOnce) {
    // A parent step, an absolute path, a path that enters Audio and then climbs out past the root,
    // a backslash and an empty path are each refused.
    for (const char* path : {"../outside", "/etc/passwd", "Audio/../../x", "Audio\\Coin", ""}) {
        SCOPED_TRACE(path);
        engine::Log::ClearCapture();
        EXPECT_EQ(AudioClip::Load(path, 48000), nullptr);
        EXPECT_TRUE(engine::Log::Contains("resource path refused"));
    }
    engine::Log::ClearCapture();
    EXPECT_EQ(AudioClip::Load("Audio/NoSuchClip", 48000), nullptr);
    // The first miss is remembered, so the second load returns null without another message.
    EXPECT_EQ(AudioClip::Load("Audio/NoSuchClip", 48000), nullptr);
    EXPECT_EQ(engine::Log::Captured().size(), 1u);
    EXPECT_TRUE(engine::Log::Contains("audio clip Audio/NoSuchClip: no .wav or .ogg file"));
}

}  // namespace
