/*
 * Keeps a table of voices that the main thread changes by id and that an output consumes one block
 * at a time, either mixed into samples by Render or merely moved forward by Advance. Setters write
 * only targets and flags under the mutex; the block calls then bring the current gains to those
 * targets and drop finished voices. An id of 0 marks a voice for removal during a pass, and the
 * table is compacted once the pass is over.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

// Infinity comes out as `max`, so one bad gain cannot spread through the mix.
float SanitizeGain(float g, float max) {
    if (!(g > 0)) return 0;  // also NaN
    return std::min(g, max);
}

}  // namespace

AudioMixer::VoiceId AudioMixer::Start(std::shared_ptr<const AudioClip> clip, bool loop, StereoGain gain,
                                      int64_t startFrame) {
    // Empty clips must be kept out: a looping one would make MixVoice spin on chunks of zero
    // frames, and Advance would divide by zero.
    if (!clip || clip->Frames() == 0) return 0;
    Voice v;
    v.clip = std::move(clip);
    v.loop = loop;
    v.frame = startFrame;
    v.target = {SanitizeGain(gain.left, 4), SanitizeGain(gain.right, 4)};
    // A new voice starts at its gain: ramping up from silence would soften every click and blip.
    v.current = v.target;
    std::lock_guard lock(mutex_);
    v.id = nextId_++;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

// The caller must hold mutex_, and the pointer is good only until voices_ changes. Stopping voices
// are passed over, so a late SetGain or SetLoop cannot undo a fade-out.
AudioMixer::Voice* AudioMixer::FindLocked(VoiceId id) {
    for (Voice& v : voices_) {
        if (v.id == id && !v.stopping) return &v;
    }
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::FindLocked(VoiceId id) const {
    for (const Voice& v : voices_) {
        if (v.id == id && !v.stopping) return &v;
    }
    return nullptr;
}

void AudioMixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = FindLocked(id)) {
        // The entry stays in the table so that the next Render can ramp it down; from here on its
        // id no longer resolves.
        v->stopping = true;
        v->target = {0, 0};
    }
}

void AudioMixer::SetGain(VoiceId id, StereoGain gain) {
    std::lock_guard lock(mutex_);
    if (Voice* v = FindLocked(id)) v->target = {SanitizeGain(gain.left, 4), SanitizeGain(gain.right, 4)};
}

void AudioMixer::SetPaused(VoiceId id, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* v = FindLocked(id)) v->paused = paused;
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = FindLocked(id)) v->loop = loop;
}

void AudioMixer::SetMasterGain(float gain) {
    std::lock_guard lock(mutex_);
    master_ = SanitizeGain(gain, 1);
}

float AudioMixer::MasterGain() const {
    std::lock_guard lock(mutex_);
    return master_;
}

std::optional<int64_t> AudioMixer::Position(VoiceId id) const {
    std::lock_guard lock(mutex_);
    if (const Voice* v = FindLocked(id)) return v->frame;
    return std::nullopt;
}

size_t AudioMixer::VoiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.stopping; }));
}

// Adds to `out`, so the caller clears the buffer first. `frames` must be above zero because the
// ramp steps divide by it.
bool AudioMixer::MixVoice(Voice& v, float* out, int frames) {
    const AudioClip& clip = *v.clip;
    const int64_t clipFrames = clip.Frames();
    const float* src = clip.Samples().data();
    const bool stereo = clip.Channels() == 2;
    const float stepL = (v.target.left - v.current.left) / static_cast<float>(frames);
    const float stepR = (v.target.right - v.current.right) / static_cast<float>(frames);
    int i = 0;
    if (v.frame < 0) {
        // With frame -30 and a block of 64, mixing begins at output frame 30; with -100 the whole
        // block is silent and the voice is left at -36.
        const int64_t wait = std::min<int64_t>(-v.frame, frames);
        v.frame += wait;
        i = static_cast<int>(wait);
    }
    bool alive = true;
    while (i < frames) {
        if (v.frame >= clipFrames) {
            if (!v.loop) {
                alive = false;
                break;
            }
            v.frame = 0;
        }
        // Each chunk stops at the end of the block or of the clip, whichever comes first. A
        // looping 100-frame clip at frame 90 fills a 64-frame block with 10 frames, wraps, then
        // adds 54.
        const int chunk = static_cast<int>(std::min<int64_t>(frames - i, clipFrames - v.frame));
        float* o = out + static_cast<ptrdiff_t>(i) * OutputChannels;
        // The ramp is a function of the frame's place in the block, so a wait or a loop wrap inside the block
        // does not bend it.
        if (stereo) {
            const float* s = src + v.frame * 2;
            for (int k = 0; k < chunk; ++k) {
                const float n = static_cast<float>(i + k + 1);
                o[2 * k] += s[2 * k] * (v.current.left + stepL * n);
                o[2 * k + 1] += s[2 * k + 1] * (v.current.right + stepR * n);
            }
        } else {
            const float* s = src + v.frame;
            for (int k = 0; k < chunk; ++k) {
                const float n = static_cast<float>(i + k + 1);
                o[2 * k] += s[k] * (v.current.left + stepL * n);
                o[2 * k + 1] += s[k] * (v.current.right + stepR * n);
            }
        }
        v.frame += chunk;
        i += chunk;
    }
    // A clip that finishes exactly on the block's edge is dropped now, not one block later.
    if (alive && !v.loop && v.frame >= clipFrames) alive = false;
    v.current = v.target;
    return alive && !v.stopping;
}

void AudioMixer::Render(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + static_cast<ptrdiff_t>(frames) * OutputChannels, 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.paused) {
            // A paused voice is already silent, so stopping it needs no ramp.
            if (v.stopping) v.id = 0;
            continue;
        }
        if (!MixVoice(v, out, frames)) v.id = 0;
    }
    std::erase_if(voices_, [](const Voice& v) { return v.id == 0; });
    // The master ramp reaches its target on the last frame: going from 1 to 0 over 4 frames
    // applies 0.75, 0.5, 0.25 and 0.
    const float step = (master_ - masterCurrent_) / static_cast<float>(frames);
    for (int i = 0; i < frames; ++i) {
        const float g = masterCurrent_ + step * static_cast<float>(i + 1);
        for (int c = 0; c < OutputChannels; ++c) {
            float& s = out[i * OutputChannels + c];
            s = std::clamp(s * g, -1.0f, 1.0f);
        }
    }
    masterCurrent_ = master_;
}

void AudioMixer::Advance(int64_t frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        // Nothing is heard on this path, so a stopped voice goes at once and gains jump to their
        // targets.
        if (v.stopping) {
            v.id = 0;
            continue;
        }
        if (v.paused) continue;
        v.current = v.target;
        v.frame += frames;
        const int64_t clipFrames = v.clip->Frames();
        if (v.frame < clipFrames) continue;
        if (v.loop) {
            // The remainder keeps the overshoot: frame 90 of 100 advanced by 30 lands on 20.
            // Waiting voices have negative frames and have already left through the check above.
            v.frame %= clipFrames;
        } else {
            v.id = 0;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return v.id == 0; });
    masterCurrent_ = master_;
}

}  // namespace engine
