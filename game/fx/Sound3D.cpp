#include "game/fx/Sound3D.h"

#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "game/fx/Sound2D.h"

namespace game {

void Sound3D::Awake() {
    if (sInstance.Get() == nullptr) sInstance = this;
}

void Sound3D::Update() {
    if (sInstance.Get() != this) return;
    mWaitRemoveList.clear();
    for (const auto& [id, ref] : sAudioEffectSources) {
        const engine::AudioSource* source = ref.Get();
        if (source == nullptr || !source->IsPlaying()) mWaitRemoveList.push_back(id);
    }
    for (int32_t id : mWaitRemoveList)
        Remove(id);
    mWaitRemoveList.clear();
}

Sound3D* Sound3D::Host() {
    if (Sound3D* s = sInstance.Get()) return s;
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr) return nullptr;
    Sound3D* found = rt->FindObjectOfType<Sound3D>();
    if (found == nullptr) {
        engine::GameObject* go = rt->CreateObject("Sound3D");
        rt->DontDestroyOnLoad(go);
        found = go->AddComponent<Sound3D>();
    }
    sInstance = found;
    return found;
}

void Sound3D::SetAudioListener(engine::GameObject* obj) {
    _listener = obj;
}

engine::GameObject* Sound3D::GetAudioListener() {
    return _listener.Get();
}

int32_t Sound3D::PlayEffect(const engine::Vec3& pos, const std::string& clipResName, float minDistance,
                            bool isLoop, float delay, float volume, const std::string& key) {
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr || Host() == nullptr) {
        engine::Log::Warning("Sound3D: no runtime, cannot play " + clipResName);
        return 0;
    }
    // Effects of an earlier run are gone with their objects.
    std::erase_if(sAudioEffectSources, [](const auto& entry) { return entry.second.Get() == nullptr; });
    sAutomaticId = sAutomaticId == std::numeric_limits<int32_t>::max() ? 1 : sAutomaticId + 1;
    const int32_t id = sAutomaticId;

    // The engine hears placed sources by their world position relative to the active listener, so the
    // object simply stands at `pos`.
    engine::GameObject* go = rt->CreateObject(key.empty() ? "Audio" : key);
    go->transform().SetPosition(pos);
    engine::AudioSource* source = go->AddComponent<engine::AudioSource>();
    source->spatialBlend = 1;
    source->rolloffMode = engine::AudioRolloffMode::Logarithmic;
    source->minDistance = minDistance;
    StartEffectClip(*source, clipResName, isLoop, volume, delay);
    sAudioEffectSources[id] = source;
    return id;
}

float Sound3D::GetEffectTime(int32_t id) {
    const engine::AudioSource* source = QueryEffect(id);
    return source ? source->Time() : 0.0f;
}

bool Sound3D::IsEffectPlaying(int32_t id) {
    const engine::AudioSource* source = QueryEffect(id);
    return source != nullptr && source->IsPlaying();
}

engine::AudioSource* Sound3D::QueryEffect(int32_t id) {
    return FindEffectSource(sAudioEffectSources, id);
}

void Sound3D::Remove(int32_t id) {
    auto it = sAudioEffectSources.find(id);
    if (it == sAudioEffectSources.end()) return;
    engine::AudioSource* source = it->second.Get();
    sAudioEffectSources.erase(it);
    if (source == nullptr) return;
    source->Stop();
    if (engine::Runtime* rt = engine::Runtime::Current()) rt->Destroy(&source->gameObject());
}

void Sound3D::StopEffect(int32_t id) {
    Remove(id);
}

void Sound3D::StopAllEffect() {
    std::vector<int32_t> ids;
    for (const auto& entry : sAudioEffectSources)
        ids.push_back(entry.first);
    for (int32_t id : ids)
        Remove(id);
}

void Sound3D::Reflect(engine::TypeBuilder<Sound3D>&) {}

}  // namespace game
