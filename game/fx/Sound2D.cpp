/*
 * Plays flat sound through static calls that share one per-run State: a pool of effect sources, a
 * map from effect id to source, the background source and the two cached mute switches. PlayEffect
 * takes an idle pooled source, or adds one through Host and NewSource, and lists it under a new
 * id, which the query and stop calls look up. Update drops the ids of ended effects and leaves
 * their sources in the pool for the next PlayEffect. The background track has a source of its own,
 * outside the pool, so effects cannot take it over.
 */
#include "game/fx/Sound2D.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/RunState.h"
#include "engine/core/Runtime.h"
#include "engine/data/Prefs.h"
#include "game/fx/FxTypes.h"

namespace game {

namespace {

// An absent key falls back to 0, so a fresh store means not muted; a stored 2 also reads as not
// muted.
bool ReadSwitch(const char* key) {
    return engine::Prefs::GetInt(key, 0) == 1;
}

}  // namespace

struct Sound2D::State {
    bool sIsSoundEffectMute = false;
    // The two cached switches hold nothing meaningful until their first-read flags below are
    // cleared.
    bool sIsBackgroundMute = false;
    bool sFirstReadSoundEffectMute = true;
    bool sFirstReadBackgroundMute = true;
    engine::Ref<engine::AudioSource> sAudioBackgroundSource;
    // Compared by PlayBackground to tell a repeated request from a change of track.
    std::string sLastClipResName;
    // Effects by id; an entry goes when the effect ends, is stopped, or its source is reused.
    EffectSourceMap sAudioEffectSources;
    // The pool: busy and idle sources alike, so it can be larger than the id map.
    std::vector<engine::Ref<engine::AudioSource>> sAudioEffectSourceBuffer;
    // The last id handed out; it is raised before use, so the first effect gets 1.
    int32_t sAutomaticId = 0;
    std::vector<int32_t> mWaitRemoveList;
    engine::Ref<Sound2D> sInstance;
};

Sound2D::State* Sound2D::Run() {
    return engine::RunState<State>::Current();
}

// The first instance to wake becomes the host; a later one leaves it in place while it lives.
void Sound2D::Awake() {
    State* s = Run();
    if (s != nullptr && s->sInstance.Get() == nullptr) s->sInstance = this;
}

void Sound2D::Update() {
    State* s = Run();
    // Only the registered host cleans up, so a second Sound2D in the scene does no double work.
    if (s == nullptr || s->sInstance.Get() != this) return;
    s->mWaitRemoveList.clear();
    for (const auto& [id, ref] : s->sAudioEffectSources) {
        const engine::AudioSource* source = ref.Get();
        // Ids are collected first because erasing from the map inside its own range loop would
        // invalidate the iteration.
        if (source == nullptr || !source->IsPlaying()) s->mWaitRemoveList.push_back(id);
    }
    for (int32_t id : s->mWaitRemoveList)
        s->sAudioEffectSources.erase(id);
    s->mWaitRemoveList.clear();
}

// Tries the remembered host, then one in the loaded scenes, then makes one. The result is
// remembered, so the search is repeated only after that host is gone.
Sound2D* Sound2D::Host(State& s) {
    if (Sound2D* host = s.sInstance.Get()) return host;
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr) return nullptr;
    // A scene may place its own Sound2D; only when there is none is one made, kept across scene changes.
    Sound2D* found = rt->FindObjectOfType<Sound2D>();
    if (found == nullptr) {
        engine::GameObject* go = rt->CreateObject("Sound2D");
        rt->DontDestroyOnLoad(go);
        found = go->AddComponent<Sound2D>();
    }
    s.sInstance = found;
    return found;
}

engine::AudioSource* Sound2D::NewSource(Sound2D& host) {
    engine::AudioSource* source = host.gameObject().AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    return source;
}

bool Sound2D::GetIsSoundEffectMute() {
    State* s = Run();
    if (s == nullptr) return ReadSwitch(SoundEffectMuteKey);
    // The store is read on the first call of the run and again after ForgetStoredSwitches;
    // otherwise the cached value answers.
    if (s->sFirstReadSoundEffectMute) {
        s->sIsSoundEffectMute = ReadSwitch(SoundEffectMuteKey);
        s->sFirstReadSoundEffectMute = false;
    }
    return s->sIsSoundEffectMute;
}

void Sound2D::SetIsSoundEffectMute(bool mute) {
    // The store is written before the state is checked, so the choice persists even with no run
    // current.
    engine::Prefs::SetInt(SoundEffectMuteKey, mute ? 1 : 0);
    State* s = Run();
    if (s == nullptr) return;
    s->sIsSoundEffectMute = mute;
    // Marks the cache as valid, so the next getter does not go back to the store.
    s->sFirstReadSoundEffectMute = false;
    // Walks the pool and not the id map, so idle sources change too.
    for (const auto& ref : s->sAudioEffectSourceBuffer) {
        if (engine::AudioSource* source = ref.Get()) source->mute = mute;
    }
}

bool Sound2D::GetIsBackgroundMute() {
    State* s = Run();
    if (s == nullptr) return ReadSwitch(BackgroundMuteKey);
    if (s->sFirstReadBackgroundMute) {
        s->sIsBackgroundMute = ReadSwitch(BackgroundMuteKey);
        s->sFirstReadBackgroundMute = false;
    }
    return s->sIsBackgroundMute;
}

void Sound2D::SetIsBackgroundMute(bool mute) {
    engine::Prefs::SetInt(BackgroundMuteKey, mute ? 1 : 0);
    State* s = Run();
    if (s == nullptr) return;
    s->sIsBackgroundMute = mute;
    s->sFirstReadBackgroundMute = false;
    if (engine::AudioSource* source = s->sAudioBackgroundSource.Get()) source->mute = mute;
}

void Sound2D::ForgetStoredSwitches() {
    State* s = Run();
    if (s == nullptr) return;
    // Only raises the flags; the cached values are replaced when each getter is next called.
    s->sFirstReadSoundEffectMute = true;
    s->sFirstReadBackgroundMute = true;
}

int32_t Sound2D::PlayEffect(const std::string& clipResName, bool isLoop, float delay, float volume) {
    State* s = Run();
    Sound2D* host = s ? Host(*s) : nullptr;
    if (host == nullptr) {
        engine::Log::Warning("Sound2D: no runtime, cannot play " + clipResName);
        return 0;
    }
    // Sources destroyed by hand are gone from the pool.
    std::erase_if(s->sAudioEffectSourceBuffer,
                  [](const engine::Ref<engine::AudioSource>& r) { return r.GetAlive() == nullptr; });
    engine::AudioSource* source = nullptr;
    for (const auto& ref : s->sAudioEffectSourceBuffer) {
        // The purge above removed the dead entries, which is why the candidate is used without a
        // null check.
        engine::AudioSource* candidate = ref.Get();
        if (!candidate->IsPlaying()) {
            source = candidate;
            break;
        }
    }
    if (source == nullptr) {
        source = NewSource(*host);
        s->sAudioEffectSourceBuffer.emplace_back(source);
    }
    // Wraps from the largest int32_t to 1, which avoids signed overflow and keeps 0 free to mean
    // that nothing was played.
    s->sAutomaticId = s->sAutomaticId == std::numeric_limits<int32_t>::max() ? 1 : s->sAutomaticId + 1;
    const int32_t id = s->sAutomaticId;
    // A reused source may still be listed under the id of its last effect.
    std::erase_if(s->sAudioEffectSources,
                  [source](const auto& entry) { return entry.second.Get() == source; });
    // Without the removal above, the old id would still reach this source, and stopping the
    // finished effect would cut off the new one.
    s->sAudioEffectSources[id] = source;

    StartEffectClip(*source, clipResName, isLoop, volume, delay);
    return id;
}

float Sound2D::GetEffectTime(int32_t id) {
    const engine::AudioSource* source = QueryEffect(id);
    // 0 is also the position of an effect that has just begun; IsEffectPlaying tells the two
    // apart.
    return source ? source->Time() : 0.0f;
}

bool Sound2D::IsEffectPlaying(int32_t id) {
    const engine::AudioSource* source = QueryEffect(id);
    return source != nullptr && source->IsPlaying();
}

engine::AudioSource* Sound2D::QueryEffect(int32_t id) {
    const State* s = Run();
    return s ? FindEffectSource(s->sAudioEffectSources, id) : nullptr;
}

void Sound2D::StopEffect(int32_t id) {
    State* s = Run();
    if (s == nullptr) return;
    auto it = s->sAudioEffectSources.find(id);
    if (it == s->sAudioEffectSources.end()) return;
    if (engine::AudioSource* source = it->second.Get()) source->Stop();
    // Only the id is dropped; the source stays in the pool for another effect.
    s->sAudioEffectSources.erase(it);
}

void Sound2D::StopAllEffect() {
    State* s = Run();
    if (s == nullptr) return;
    for (const auto& [id, ref] : s->sAudioEffectSources) {
        if (engine::AudioSource* source = ref.Get()) source->Stop();
    }
    s->sAudioEffectSources.clear();
}

size_t Sound2D::PoolSize() {
    const State* s = Run();
    if (s == nullptr) return 0;
    const auto& pool = s->sAudioEffectSourceBuffer;
    // Destroyed sources stay listed until the next PlayEffect purges them, so the live ones are
    // counted here instead of taking the vector's size.
    return static_cast<size_t>(
        std::count_if(pool.begin(), pool.end(), [](const auto& r) { return r.GetAlive() != nullptr; }));
}

void Sound2D::PlayBackground(const std::string& clipResName, float volume, float fadeInDuration) {
    State* s = Run();
    engine::AudioSource* source = s ? s->sAudioBackgroundSource.Get() : nullptr;
    if (source == nullptr) {
        Sound2D* host = s ? Host(*s) : nullptr;
        if (host == nullptr) {
            engine::Log::Warning("Sound2D: no runtime, cannot play " + clipResName);
            return;
        }
        source = NewSource(*host);
        s->sAudioBackgroundSource = source;
    }
    // Both conditions matter: a stopped track with the same name has to start again, while a
    // playing one keeps its position and its current volume.
    if (source->IsPlaying() && clipResName == s->sLastClipResName) return;
    s->sLastClipResName = clipResName;
    source->SetClip(clipResName);
    source->loop = true;
    source->mute = GetIsBackgroundMute();
    // Silent before Play, so the track is not heard at its old volume before the fade begins.
    source->volume = 0;
    source->playOnAwake = true;
    source->Play();
    source->FadeTo(volume, fadeInDuration);
}

engine::AudioSource* Sound2D::GetBackground() {
    const State* s = Run();
    return s ? s->sAudioBackgroundSource.Get() : nullptr;
}

void Sound2D::StopBackground() {
    if (engine::AudioSource* source = GetBackground()) source->Stop();
}

void Sound2D::Reflect(engine::TypeBuilder<Sound2D>&) {}

}  // namespace game
