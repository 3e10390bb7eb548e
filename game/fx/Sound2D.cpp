#include "game/fx/Sound2D.h"

#include <algorithm>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/data/Prefs.h"

namespace game {

namespace {

bool ReadSwitch(const char* key) {
    return engine::Prefs::GetInt(key, 0) == 1;
}

}  // namespace

void Sound2D::Awake() {
    if (sInstance.Get() == nullptr) sInstance = this;
}

void Sound2D::Update() {
    if (sInstance.Get() != this) return;
    mWaitRemoveList.clear();
    for (const auto& [id, ref] : sAudioEffectSources) {
        const engine::AudioSource* source = ref.Get();
        if (source == nullptr || !source->IsPlaying()) mWaitRemoveList.push_back(id);
    }
    for (int32_t id : mWaitRemoveList)
        sAudioEffectSources.erase(id);
    mWaitRemoveList.clear();
}

Sound2D* Sound2D::Host() {
    if (Sound2D* s = sInstance.Get()) return s;
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr) return nullptr;
    // A scene may place its own Sound2D; only when there is none is one made, kept across scene changes.
    Sound2D* found = rt->FindObjectOfType<Sound2D>();
    if (found == nullptr) {
        engine::GameObject* go = rt->CreateObject("Sound2D");
        rt->DontDestroyOnLoad(go);
        found = go->AddComponent<Sound2D>();
    }
    sInstance = found;
    return found;
}

engine::AudioSource* Sound2D::NewSource(Sound2D& host) {
    engine::AudioSource* source = host.gameObject().AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    return source;
}

bool Sound2D::GetIsSoundEffectMute() {
    if (sFirstReadSoundEffectMute) {
        sIsSoundEffectMute = ReadSwitch(SoundEffectMuteKey);
        sFirstReadSoundEffectMute = false;
    }
    return sIsSoundEffectMute;
}

void Sound2D::SetIsSoundEffectMute(bool mute) {
    engine::Prefs::SetInt(SoundEffectMuteKey, mute ? 1 : 0);
    sIsSoundEffectMute = mute;
    sFirstReadSoundEffectMute = false;
    for (const auto& ref : sAudioEffectSourceBuffer) {
        if (engine::AudioSource* source = ref.Get()) source->mute = mute;
    }
}

bool Sound2D::GetIsBackgroundMute() {
    if (sFirstReadBackgroundMute) {
        sIsBackgroundMute = ReadSwitch(BackgroundMuteKey);
        sFirstReadBackgroundMute = false;
    }
    return sIsBackgroundMute;
}

void Sound2D::SetIsBackgroundMute(bool mute) {
    engine::Prefs::SetInt(BackgroundMuteKey, mute ? 1 : 0);
    sIsBackgroundMute = mute;
    sFirstReadBackgroundMute = false;
    if (engine::AudioSource* source = sAudioBackgroundSource.Get()) source->mute = mute;
}

void Sound2D::ForgetStoredSwitches() {
    sFirstReadSoundEffectMute = true;
    sFirstReadBackgroundMute = true;
}

int32_t Sound2D::PlayEffect(const std::string& clipResName, bool isLoop, float delay, float volume) {
    Sound2D* host = Host();
    if (host == nullptr) {
        engine::Log::Warning("Sound2D: no runtime, cannot play " + clipResName);
        return 0;
    }
    // Sources of an earlier run, or destroyed by hand, are gone from the pool.
    std::erase_if(sAudioEffectSourceBuffer,
                  [](const engine::Ref<engine::AudioSource>& r) { return r.GetAlive() == nullptr; });
    engine::AudioSource* source = nullptr;
    for (const auto& ref : sAudioEffectSourceBuffer) {
        engine::AudioSource* candidate = ref.Get();
        if (!candidate->IsPlaying()) {
            source = candidate;
            break;
        }
    }
    if (source == nullptr) {
        source = NewSource(*host);
        sAudioEffectSourceBuffer.emplace_back(source);
    }
    sAutomaticId = sAutomaticId == std::numeric_limits<int32_t>::max() ? 1 : sAutomaticId + 1;
    const int32_t id = sAutomaticId;
    // A reused source may still be listed under the id of its last effect.
    std::erase_if(sAudioEffectSources, [source](const auto& entry) { return entry.second.Get() == source; });
    sAudioEffectSources[id] = source;

    StartEffectClip(*source, clipResName, isLoop, volume, delay);
    return id;
}

float Sound2D::GetEffectTime(int32_t id) {
    const engine::AudioSource* source = QueryEffect(id);
    return source ? source->Time() : 0.0f;
}

bool Sound2D::IsEffectPlaying(int32_t id) {
    const engine::AudioSource* source = QueryEffect(id);
    return source != nullptr && source->IsPlaying();
}

engine::AudioSource* Sound2D::QueryEffect(int32_t id) {
    return FindEffectSource(sAudioEffectSources, id);
}

void Sound2D::StopEffect(int32_t id) {
    auto it = sAudioEffectSources.find(id);
    if (it == sAudioEffectSources.end()) return;
    if (engine::AudioSource* source = it->second.Get()) source->Stop();
    sAudioEffectSources.erase(it);
}

void Sound2D::StopAllEffect() {
    for (const auto& [id, ref] : sAudioEffectSources) {
        if (engine::AudioSource* source = ref.Get()) source->Stop();
    }
    sAudioEffectSources.clear();
}

size_t Sound2D::PoolSize() {
    return static_cast<size_t>(std::count_if(sAudioEffectSourceBuffer.begin(), sAudioEffectSourceBuffer.end(),
                                             [](const auto& r) { return r.GetAlive() != nullptr; }));
}

void Sound2D::PlayBackground(const std::string& clipResName, float volume, float fadeInDuration) {
    engine::AudioSource* source = sAudioBackgroundSource.Get();
    if (source == nullptr) {
        Sound2D* host = Host();
        if (host == nullptr) {
            engine::Log::Warning("Sound2D: no runtime, cannot play " + clipResName);
            return;
        }
        source = NewSource(*host);
        sAudioBackgroundSource = source;
    }
    if (source->IsPlaying() && clipResName == sLastClipResName) return;
    sLastClipResName = clipResName;
    source->SetClip(clipResName);
    source->loop = true;
    source->mute = GetIsBackgroundMute();
    source->volume = 0;
    source->playOnAwake = true;
    source->Play();
    source->FadeTo(volume, fadeInDuration);
}

engine::AudioSource* Sound2D::GetBackground() {
    return sAudioBackgroundSource.Get();
}

void Sound2D::StopBackground() {
    if (engine::AudioSource* source = sAudioBackgroundSource.Get()) source->Stop();
}

void Sound2D::Reflect(engine::TypeBuilder<Sound2D>&) {}

}  // namespace game
