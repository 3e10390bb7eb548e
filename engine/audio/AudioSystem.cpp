/*
 * Links audio sources to mixer voices through a list of entries, one per source that has a voice
 * or a running fade. A source's calls start, stop or hold voices at once. Animate then pushes
 * gains and loop flags to the mixer, advances the device and reads positions back into the source,
 * so a clip that ends during the advance is seen in the same frame. Entries hold object ids, not
 * pointers, so a destroyed source is noticed when its id no longer resolves. A voice id of 0 means
 * no voice.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

// Only a request: SDL may grant another rate, so frame counts must use SampleRate() instead.
constexpr int PreferredRate = 48000;
// Longer delays than this (about four months) are taken as this, keeping frame counts far from overflow.
constexpr double MaxDelaySeconds = 1e7;

// Kept apart from the audio system: the game sets it whether or not the run has one.
struct ListenerVolumeState {
    float volume = 1.0f;
};

float Unit(float v) {
    return v > 0 ? (v < 1 ? v : 1) : 0;  // NaN is 0
}

StereoGain Scaled(StereoGain g, float s) {
    return {g.left * s, g.right * s};
}

}  // namespace

// A runtime holds at most one audio system through here: a second call returns the first one and
// ignores `headless`.
AudioSystem* AudioSystem::Create(bool headless, Runtime* runtime) {
    Runtime* rt = runtime ? runtime : Runtime::Current();
    if (rt == nullptr) {
        Log::Error("AudioSystem::Create: no runtime");
        return nullptr;
    }
    if (AudioSystem* existing = rt->GetSystem<AudioSystem>()) {
        Log::Warning("AudioSystem::Create: the runtime already has an audio system");
        return existing;
    }
    std::unique_ptr<AudioDevice> device;
    if (!headless) {
        std::string error;
        device = SdlAudioDevice::Open(PreferredRate, error);
        if (!device) Log::Warning("audio: no sound device (" + error + "), playing silently");
    }
    // Reached when headless and when SDL failed to open, so a device exists either way.
    if (!device) device = std::make_unique<NullAudioDevice>(PreferredRate);
    return rt->AddSystem<AudioSystem>(std::move(device));
}

AudioSystem* AudioSystem::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetSystem<AudioSystem>() : nullptr;
}

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
    // Mixer() and SampleRate() dereference device_ unchecked, so it must never stay null.
    if (!device_) device_ = std::make_unique<NullAudioDevice>(PreferredRate);
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetListenerVolume(float volume) {
    if (auto* state = RunState<ListenerVolumeState>::Current()) state->volume = Unit(volume);
}

float AudioSystem::ListenerVolume() {
    const auto* state = RunState<ListenerVolumeState>::Current();
    return state ? state->volume : 1.0f;
}

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(std::string_view resourcePath) const {
    return AudioClip::Load(resourcePath, device_->SampleRate());
}

StereoGain AudioSystem::GainFor(const AudioSource& source) const {
    const float v = source.mute ? 0.0f : Unit(source.volume);
    const float blend = Unit(source.spatialBlend);
    // A flat source, or a run with no active listener, gets its plain volume in both channels.
    const AudioListener* listener = blend > 0 ? AudioListener::Active() : nullptr;
    if (listener == nullptr) return {v, v};
    const Vec3 offset = source.transform().Position() - listener->transform().Position();
    const float distance = glm::length(offset);
    const float rolloff = RolloffGain(source.rolloffMode, source.minDistance, source.maxDistance, distance);
    // Right on top of the listener there is no direction to pan towards.
    const float pan = distance > 1e-4f ? glm::dot(offset / distance, listener->transform().Right()) : 0.0f;
    // Blend moves the gain from flat towards full roll-off. With v 0.8, roll-off 0.25 and blend
    // 0.5 it is 0.8 * 0.625 = 0.5; a pan of 1 is halved to 0.5, giving left 0.25 and right 0.5.
    const float gain = v * (1.0f + (rolloff - 1.0f) * blend);
    return Scaled(PanGain(pan * blend), gain);
}

AudioSystem::Entry* AudioSystem::Find(ObjectId source) {
    for (Entry& e : entries_) {
        if (e.source == source) return &e;
    }
    return nullptr;
}

// May append to entries_, which invalidates Entry pointers and references obtained earlier.
AudioSystem::Entry& AudioSystem::Get(const AudioSource& source) {
    if (Entry* e = Find(source.Id())) return *e;
    entries_.push_back(Entry{source.Id()});
    return entries_.back();
}

// Leaves the entry itself in the list; callers decide whether to erase it.
void AudioSystem::StopVoices(Entry& e) {
    AudioMixer& mixer = Mixer();
    if (e.main != 0) mixer.Stop(e.main);
    for (const OneShot& o : e.oneShots)
        mixer.Stop(o.voice);
    e.main = 0;
    e.oneShots.clear();
}

void AudioSystem::StartSource(AudioSource& source, double delaySeconds) {
    Entry& e = Get(source);
    if (e.main != 0) Mixer().Stop(e.main);
    e.main = 0;
    // Reset before loading, so a clip that fails to load leaves the source stopped at 0 instead of
    // in its old state.
    source.state_ = AudioSource::State::Stopped;
    source.time_ = 0;
    std::shared_ptr<const AudioClip> clip = LoadClip(source.clip);
    if (!clip) return;
    const double delay = delaySeconds > 0 ? std::min(delaySeconds, MaxDelaySeconds) : 0.0;
    // The delay becomes a negative start position: 0.5 s at 48000 Hz starts the voice at frame
    // -24000.
    const auto wait = static_cast<int64_t>(std::llround(delay * SampleRate()));
    e.main = Mixer().Start(std::move(clip), source.loop, GainFor(source), -wait);
    if (e.main != 0) {
        source.state_ = AudioSource::State::Playing;
        ++started_[source.clip];
    }
}

void AudioSystem::StopSource(AudioSource& source) {
    if (Entry* e = Find(source.Id())) {
        StopVoices(*e);
        // A running fade advances only through its entry, so stopping the sound must not drop it.
        if (!source.IsFading())
            std::erase_if(entries_, [&](const Entry& x) { return x.source == source.Id(); });
    }
    source.state_ = AudioSource::State::Stopped;
    source.time_ = 0;
}

void AudioSystem::SetSourcePaused(AudioSource& source, bool paused) {
    // One-shots play on, and state_ is not changed here.
    if (Entry* e = Find(source.Id()); e && e->main != 0) Mixer().SetPaused(e->main, paused);
}

void AudioSystem::PlayOneShot(AudioSource& source, std::string_view clipPath, float volumeScale) {
    std::shared_ptr<const AudioClip> clip = LoadClip(clipPath);
    if (!clip) return;
    // Not capped at 1, so a one-shot may be louder than its source; negative and NaN scales are
    // silent. The scale is stored because UpdateSource applies it again each frame.
    const float scale = volumeScale > 0 ? volumeScale : 0.0f;
    const AudioMixer::VoiceId voice = Mixer().Start(std::move(clip), false, Scaled(GainFor(source), scale));
    if (voice != 0) {
        Get(source).oneShots.push_back({voice, scale});
        ++started_[std::string(clipPath)];
    }
}

void AudioSystem::Track(AudioSource& source) {
    Get(source);
}

void AudioSystem::UpdateSource(AudioSource& s, Entry& e, float realDt) {
    // Runs before GainFor so this frame's gain uses the new volume. Fading from 1 to 0 over 2 s,
    // 0.5 s elapsed gives t = 0.25 and volume 0.75.
    if (s.fadeDuration_ > 0) {
        s.fadeElapsed_ += realDt > 0 ? realDt : 0.0f;
        const auto t = static_cast<float>(std::min(1.0, s.fadeElapsed_ / s.fadeDuration_));
        s.volume = s.fadeFrom_ + (s.fadeTarget_ - s.fadeFrom_) * t;
        if (t >= 1) {
            // Lands on the exact target, free of rounding from the interpolation.
            s.volume = s.fadeTarget_;
            s.fadeDuration_ = 0;
        }
    }
    if (e.main == 0 && e.oneShots.empty()) return;
    AudioMixer& mixer = Mixer();
    const StereoGain gain = GainFor(s);
    if (e.main != 0) {
        mixer.SetGain(e.main, gain);
        mixer.SetLoop(e.main, s.loop);
    }
    for (const OneShot& o : e.oneShots)
        mixer.SetGain(o.voice, Scaled(gain, o.scale));
}

void AudioSystem::ReadBack(AudioSource& s, Entry& e) {
    AudioMixer& mixer = Mixer();
    if (e.main != 0) {
        // An empty position means the mixer no longer has the voice: the clip has ended.
        if (const auto frame = mixer.Position(e.main)) {
            // Negative frames are a delay still waiting and read as 0; frame 72000 at 48000 Hz
            // reads as 1.5 s.
            s.time_ = *frame > 0 ? static_cast<double>(*frame) / SampleRate() : 0.0;
        } else {
            e.main = 0;
            s.state_ = AudioSource::State::Stopped;
            s.time_ = 0;
        }
    }
    std::erase_if(e.oneShots, [&](const OneShot& o) { return !mixer.Position(o.voice).has_value(); });
}

void AudioSystem::Animate(float /*dt*/, float unscaledDt) {
    Mixer().SetMasterGain(ListenerVolume());
    // Nothing called from here reaches back into the audio system, so the list is stable during each pass.
    for (size_t i = 0; i < entries_.size();) {
        Entry& e = entries_[i];
        auto* source = dynamic_cast<AudioSource*>(Object::Find(e.source));
        if (source == nullptr) {
            StopVoices(e);
            // The next entry moves into slot i, so i must not advance.
            entries_.erase(entries_.begin() + static_cast<ptrdiff_t>(i));
            continue;
        }
        UpdateSource(*source, e, unscaledDt);
        ++i;
    }
    device_->Update(unscaledDt);
    std::erase_if(entries_, [&](Entry& e) {
        auto* source = dynamic_cast<AudioSource*>(Object::Find(e.source));
        if (source == nullptr) {
            StopVoices(e);
            return true;
        }
        ReadBack(*source, e);
        // Tested after ReadBack, which clears ended voices; a fade alone keeps the entry.
        return e.main == 0 && e.oneShots.empty() && !source->IsFading();
    });
}

}  // namespace engine
