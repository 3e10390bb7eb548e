#pragma once
// A decoded sound: 32-bit float samples, mono or interleaved stereo, at the rate of the device that plays it.
// Clips are immutable once made and shared (the audio thread mixes from them while a source may let go), so
// they are handed out as shared pointers to const. Loading and the cache are main-thread only.
//
// Sources on disk: WAV ("RIFF"/"WAVE", PCM 8/16/24/32-bit integer or 32-bit float, mono or stereo, any
// rate, WAVE_FORMAT_EXTENSIBLE included) read by our own parser, and Ogg Vorbis read with stb_vorbis. Every
// clip is resampled to the requested rate once, at load.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
  public:
    /// Loads "Audio/Coin" (content/Audio/Coin.wav, else .ogg) at `sampleRate` frames per second through the
    /// process-wide cache (keyed by content root and path). Null when missing, refused or malformed; the
    /// error is logged once per path.
    static std::shared_ptr<const AudioClip> Load(std::string_view resourcePath, int sampleRate);
    /// Puts a clip made in code (a generated sound) in the cache under `resourcePath`, so sources can play it
    /// by that path on a device running at the clip's rate. Replaces a cached clip of that path and rate.
    static void AddToCache(std::string_view resourcePath, std::shared_ptr<const AudioClip> clip);
    /// Forgets every cached clip and every remembered failure (clips still playing stay alive).
    static void ClearCache();
    /// The file a resource path names, through Resources (so paths leaving the content root are refused): the
    /// .wav, else the .ogg, or "" (logged) when there is neither or the path is refused.
    static std::string ResolveFile(std::string_view resourcePath);

    /// Decodes a WAV file held in memory; null (error logged, naming `name`) on anything malformed.
    static std::shared_ptr<const AudioClip> FromWav(std::span<const uint8_t> bytes, int sampleRate,
                                                    std::string name = "wav");
    /// Decodes an Ogg Vorbis file held in memory; null (error logged) on anything malformed.
    static std::shared_ptr<const AudioClip> FromOgg(std::span<const uint8_t> bytes, int sampleRate,
                                                    std::string name = "ogg");
    /// Makes a clip from float samples (interleaved when stereo) recorded at `sourceRate`, resampled to
    /// `sampleRate`. Null (logged) for a channel count other than 1 or 2, a bad rate, or no whole frame.
    static std::shared_ptr<const AudioClip> FromSamples(std::vector<float> samples, int channels,
                                                        int sourceRate, int sampleRate,
                                                        std::string name = "samples");

    /// The name the clip was made under (its resource path when loaded).
    const std::string& Name() const { return name_; }
    /// 1 (mono) or 2 (interleaved left, right).
    int Channels() const { return channels_; }
    /// Frames per second of the samples.
    int SampleRate() const { return sampleRate_; }
    /// Number of frames (one sample per channel each).
    int64_t Frames() const { return static_cast<int64_t>(samples_.size()) / channels_; }
    /// Length in seconds.
    double Length() const { return static_cast<double>(Frames()) / sampleRate_; }
    /// The samples, interleaved when stereo, nominally in [-1, 1].
    const std::vector<float>& Samples() const { return samples_; }

    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
        : name_(std::move(name)),
          channels_(channels),
          sampleRate_(sampleRate),
          samples_(std::move(samples)) {}

  private:
    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<float> samples_;
};

}  // namespace engine
