/*
 * Loads WAV and Ogg Vorbis sounds into interleaved float samples at the rate the caller asks for.
 * Load goes from the cache to ResolveFile, reads the file and picks FromWav or FromOgg; both check
 * and decode the bytes, then end in FromSamples, which resamples and builds the clip. Finished
 * clips and failed paths are kept in one process-wide cache, so a file is decoded once per rate
 * and a failure is not retried until ClearCache or AddToCache removes its mark.
 */
#include "engine/audio/AudioClip.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace engine {

namespace {

// A clip longer than this (at the device rate) is refused rather than filling memory: twenty minutes of
// stereo at 48 kHz is already about 440 MB of floats.
constexpr int64_t MaxFrames = int64_t(48000) * 60 * 20;
// Applies to source and target rates alike, and keeps products such as MaxFrames * rate well
// inside 64 bits.
constexpr int MaxRate = 768000;

// WAV numbers are little-endian. Building them from bytes works at any alignment and on any host:
// 0x44 0xAC gives 0xAC44, or 44100.
uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Returns false so that a bool parser can log and fail in one statement; functions that return a
// clip call it and then return nullptr.
bool Fail(const std::string& name, const std::string& why) {
    Log::Error("audio clip " + name + ": " + why);
    return false;
}

// Linear interpolation is plenty for the game's short effects and keeps loading cheap.
std::vector<float> Resample(std::vector<float> in, int channels, int fromRate, int toRate) {
    const int64_t frames = static_cast<int64_t>(in.size()) / channels;
    if (fromRate == toRate || frames == 0) return in;
    // The length scales with the rates, so 44100 frames at 44100 Hz become 48000 at 48000 Hz. At
    // least one frame is kept, so a very short clip cannot shrink to nothing.
    const int64_t outFrames = std::max<int64_t>(
        1, std::llround(static_cast<double>(frames) * toRate / static_cast<double>(fromRate)));
    std::vector<float> out(static_cast<size_t>(outFrames * channels));
    // How far the source position moves per output frame. From 24000 to 48000 Hz it is 0.5, so
    // output frame 3 reads position 1.5, midway between source frames 1 and 2.
    const double step = static_cast<double>(fromRate) / toRate;
    for (int64_t i = 0; i < outFrames; ++i) {
        const double pos = static_cast<double>(i) * step;
        int64_t i0 = static_cast<int64_t>(pos);
        if (i0 >= frames) i0 = frames - 1;
        // At the end both neighbours are the last frame, which holds its value and keeps reads
        // inside the buffer: when 3 frames become 6, output frame 5 sits at position 2.5 and
        // blends frame 2 with itself.
        const int64_t i1 = std::min(i0 + 1, frames - 1);
        const float t = static_cast<float>(pos - static_cast<double>(i0));
        for (int c = 0; c < channels; ++c) {
            const float a = in[static_cast<size_t>(i0 * channels + c)];
            const float b = in[static_cast<size_t>(i1 * channels + c)];
            out[static_cast<size_t>(i * channels + c)] = a + (b - a) * t;
        }
    }
    return out;
}

struct WavFormat {
    uint16_t format = 0;  // 1 integer PCM, 3 IEEE float
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

bool ParseFmt(const uint8_t* p, uint32_t size, WavFormat& f, const std::string& name) {
    // 16 bytes cover every field read below except the extensible sub-format, which has its own
    // length check.
    if (size < 16) return Fail(name, "fmt chunk too short");
    f.format = ReadU16(p);
    f.channels = ReadU16(p + 2);
    f.rate = ReadU32(p + 4);
    f.blockAlign = ReadU16(p + 12);
    f.bits = ReadU16(p + 14);
    if (f.format == 0xFFFE) {
        // WAVE_FORMAT_EXTENSIBLE: the real format code is the first two bytes of the sub-format GUID.
        if (size < 40) return Fail(name, "extensible fmt chunk too short");
        f.format = ReadU16(p + 24);
    }
    if (f.format != 1 && f.format != 3)
        return Fail(name, "unsupported sample format " + std::to_string(f.format));
    if (f.channels < 1 || f.channels > 2)
        return Fail(name, "unsupported channel count " + std::to_string(f.channels));
    if (f.rate < 1 || f.rate > MaxRate) return Fail(name, "bad sample rate " + std::to_string(f.rate));
    const bool intOk = f.format == 1 && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    const bool floatOk = f.format == 3 && f.bits == 32;
    if (!intOk && !floatOk) return Fail(name, "unsupported bits per sample " + std::to_string(f.bits));
    // For 16-bit stereo this must be 2 * 2 = 4. FromWav divides by blockAlign and steps through
    // tightly packed samples, and this check makes both valid, ruling out zero as well.
    if (f.blockAlign != f.channels * (f.bits / 8)) return Fail(name, "inconsistent block alignment");
    return true;
}

float DecodeSample(const uint8_t* p, const WavFormat& f) {
    switch (f.bits) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -1 and 255 becomes
            // about 0.992.
            return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<int16_t>(ReadU16(p))) / 32768.0f;
        case 24: {
            int32_t v = int32_t(p[0]) | (int32_t(p[1]) << 8) | (int32_t(p[2]) << 16);
            // Extends the sign from bit 23: 0xFFFFFF is 16777215, and taking away 16777216 gives
            // -1.
            if (v & 0x800000) v -= 0x1000000;
            return static_cast<float>(v) / 8388608.0f;
        }
        // Only 32-bit samples get here, as ParseFmt has refused other sizes; the format code then
        // tells float from integer.
        default: {
            const uint32_t u = ReadU32(p);
            if (f.format == 3) {
                float v;
                std::memcpy(&v, &u, sizeof v);
                // A NaN or infinity in the file would poison the whole mix.
                return std::isfinite(v) ? v : 0.0f;
            }
            return static_cast<float>(static_cast<double>(static_cast<int32_t>(u)) / 2147483648.0);
        }
    }
}

// The rate is part of the key, so one path loaded at two rates gives two separate clips.
std::string CacheKey(std::string_view path, int rate) {
    return Resources::RootedKey(path) + "@" + std::to_string(rate);
}

// Clips are held by shared pointer and stay in memory until ClearCache. Failures are keyed without
// a rate, so one failure stands for every rate not already cached. There is no lock, so access
// must not overlap between threads.
struct ClipCache {
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips;
    std::unordered_set<std::string> failed;  // rooted resource paths already reported
};

ClipCache& Cache() {
    static ClipCache cache;
    return cache;
}

// Copied in blocks through the stream buffer: a character at a time through stream iterators took most of a
// scene load's audio under the sanitizers.
bool ReadFile(const std::string& file, std::vector<uint8_t>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string read = std::move(bytes).str();
    out.resize(read.size());
    // An empty file gives an empty vector, whose data() may be null, and memcpy must not be given
    // a null pointer.
    if (!read.empty()) std::memcpy(out.data(), read.data(), read.size());
    return !in.bad();
}

// Resources logs a refused path on every lookup, and a clip is looked up with two suffixes: refusing the
// plain cases here first keeps it to one line per path. Resources still guards the rest (symlinks out of the
// root).
bool PlainlyRefused(std::string_view p) {
    // ".." is refused anywhere in the path, so a name such as "a..b" is turned away too.
    const bool bad = p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos ||
                     p.find('\0') != std::string_view::npos || p.find("..") != std::string_view::npos;
    if (bad) Log::Error("resource path refused: '" + std::string(p) + "'");
    return bad;
}

}  // namespace

// Returns an empty string on failure, after the reason has been logged.
std::string AudioClip::ResolveFile(std::string_view resourcePath) {
    if (PlainlyRefused(resourcePath)) return {};
    // The order decides which file wins: with both present, the .wav is used.
    for (const char* suffix : {".wav", ".ogg"}) {
        if (auto file = Resources::ResolvePath(resourcePath, suffix)) return *file;
    }
    Log::Error("audio clip " + std::string(resourcePath) + ": no .wav or .ogg file in the content folder");
    return {};
}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view resourcePath, int sampleRate) {
    ClipCache& cache = Cache();
    const std::string key = CacheKey(resourcePath, sampleRate);
    // Looked up before the failed set, so a clip already cached at this rate is still returned
    // after a failure at another rate.
    if (auto it = cache.clips.find(key); it != cache.clips.end()) return it->second;
    const std::string path(resourcePath);
    const std::string failedKey = Resources::RootedKey(resourcePath);
    // The first failure has been logged, so later requests return null quietly and without
    // touching the disk.
    if (cache.failed.count(failedKey)) return nullptr;

    std::shared_ptr<const AudioClip> clip;
    const std::string file = ResolveFile(resourcePath);
    if (!file.empty()) {
        std::vector<uint8_t> bytes;
        if (!ReadFile(file, bytes)) {
            Log::Error("audio clip " + path + ": cannot read " + file);
        } else if (file.ends_with(".ogg")) {
            clip = FromOgg(bytes, sampleRate, path);
        } else {
            clip = FromWav(bytes, sampleRate, path);
        }
    }
    if (!clip) {
        // Covers refused paths, missing files, read errors and decode errors alike.
        cache.failed.insert(failedKey);
        return nullptr;
    }
    cache.clips.emplace(key, clip);
    return clip;
}

void AudioClip::AddToCache(std::string_view resourcePath, std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    ClipCache& cache = Cache();
    // Lifts an earlier failure, so that Load may also try this path again at other rates.
    cache.failed.erase(Resources::RootedKey(resourcePath));
    // std::move is only a cast here: the key is built from clip before the assignment takes its
    // contents. An existing entry for the same path and rate is replaced.
    cache.clips[CacheKey(resourcePath, clip->SampleRate())] = std::move(clip);
}

// Clips still held elsewhere live on through their shared pointers; the next Load of such a path
// decodes it afresh.
void AudioClip::ClearCache() {
    Cache().clips.clear();
    Cache().failed.clear();
}

std::shared_ptr<const AudioClip> AudioClip::FromWav(std::span<const uint8_t> bytes, int sampleRate,
                                                    std::string name) {
    const uint8_t* d = bytes.data();
    const size_t size = bytes.size();
    // The length test comes first so that the comparisons stay inside the buffer. The RIFF size
    // field in bytes 4 to 7 is not used; the span's own size sets the limit.
    if (size < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        Fail(name, "not a RIFF/WAVE file");
        return nullptr;
    }
    WavFormat fmt;
    bool haveFmt = false;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    // Chunk sizes come from the file: every offset is checked against the real size before it is read.
    size_t off = 12;
    while (off + 8 <= size) {
        const uint8_t* id = d + off;
        const uint32_t csize = ReadU32(d + off + 4);
        const size_t body = off + 8;
        // Written as a subtraction because body + csize could wrap where size_t has 32 bits. The
        // loop condition guarantees body <= size, so size - body cannot wrap.
        if (csize > size - body) {
            Fail(name,
                 std::string("truncated ") + (std::memcmp(id, "data", 4) == 0 ? "sample data" : "chunk"));
            return nullptr;
        }
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (!ParseFmt(d + body, csize, fmt, name)) return nullptr;
            haveFmt = true;
        } else if (std::memcmp(id, "data", 4) == 0 && data == nullptr) {
            // Only the first data chunk counts. It is just remembered here and decoded after the
            // loop, so a fmt chunk may also follow it.
            data = d + body;
            dataSize = csize;
        }
        // Chunks are padded to an even length: a 5-byte body moves the offset on by 6.
        off = body + csize + (csize & 1u);
    }
    if (!haveFmt) {
        Fail(name, "no fmt chunk");
        return nullptr;
    }
    if (data == nullptr) {
        Fail(name, "no data chunk");
        return nullptr;
    }
    // A trailing partial frame is dropped rather than refusing the whole file.
    const int64_t frames = dataSize / fmt.blockAlign;
    if (frames == 0) {
        Fail(name, "no samples");
        return nullptr;
    }
    // The rate is tested before it divides. The limit is set at the target rate and converted to
    // source frames: going from 44100 to 48000 Hz allows 57600000 * 44100 / 48000 = 52920000.
    if (sampleRate < 1 || sampleRate > MaxRate || frames > MaxFrames * fmt.rate / sampleRate) {
        Fail(name, "too long or bad target rate");
        return nullptr;
    }
    std::vector<float> samples(static_cast<size_t>(frames * fmt.channels));
    const int bytesPerSample = fmt.bits / 8;
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = DecodeSample(data + i * bytesPerSample, fmt);
    return FromSamples(std::move(samples), fmt.channels, static_cast<int>(fmt.rate), sampleRate,
                       std::move(name));
}

std::shared_ptr<const AudioClip> AudioClip::FromOgg(std::span<const uint8_t> bytes, int sampleRate,
                                                    std::string name) {
    // The decoder takes its length as an int, hence the upper bound on the size.
    if (bytes.size() < 4 || bytes.size() > static_cast<size_t>(INT_MAX) ||
        std::memcmp(bytes.data(), "OggS", 4) != 0) {
        Fail(name, "not an Ogg file");
        return nullptr;
    }
    int channels = 0;
    int rate = 0;
    short* decoded = nullptr;
    const int frames =
        stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &decoded);
    // stb_vorbis allocates with malloc; hand it back on every path.
    struct FreeDeleter {
        void operator()(short* p) const { std::free(p); }
    };
    std::unique_ptr<short, FreeDeleter> owned(decoded);
    if (frames <= 0 || decoded == nullptr) {
        Fail(name, "not a readable Ogg Vorbis stream");
        return nullptr;
    }
    // The checks from here on may return early, because owned already holds the decoder's buffer.
    if (channels < 1 || channels > 2) {
        Fail(name, "unsupported channel count " + std::to_string(channels));
        return nullptr;
    }
    if (rate < 1 || rate > MaxRate || sampleRate < 1 || sampleRate > MaxRate ||
        frames > MaxFrames * rate / sampleRate) {
        Fail(name, "too long or bad sample rate");
        return nullptr;
    }
    // frames counts samples per channel, so the interleaved buffer holds frames * channels values.
    std::vector<float> samples(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(decoded[i]) / 32768.0f;
    return FromSamples(std::move(samples), channels, rate, sampleRate, std::move(name));
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::vector<float> samples, int channels,
                                                        int sourceRate, int sampleRate, std::string name) {
    if (channels != 1 && channels != 2) {
        Fail(name, "unsupported channel count " + std::to_string(channels));
        return nullptr;
    }
    if (sourceRate < 1 || sourceRate > MaxRate || sampleRate < 1 || sampleRate > MaxRate) {
        Fail(name, "bad sample rate");
        return nullptr;
    }
    // Drops an incomplete last frame: 7 stereo samples become 6. A lone stereo sample leaves
    // nothing and is refused below.
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
    if (samples.empty()) {
        Fail(name, "no samples");
        return nullptr;
    }
    std::vector<float> out = Resample(std::move(samples), channels, sourceRate, sampleRate);
    // The clip records the target rate, since its samples have been converted to it by now.
    return std::make_shared<const AudioClip>(std::move(name), channels, sampleRate, std::move(out));
}

}  // namespace engine
