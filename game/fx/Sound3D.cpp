/*
 * Plays each positional effect on a scene object created for it, and destroys that object when the
 * effect ends or is stopped. The per-run State maps ids to sources; PlayEffect adds entries, and
 * the query calls read them. Update and the stop calls share Remove, which keeps the map and the
 * scene objects in step. Nothing is pooled, since every effect needs a position of its own.
 */
#include "game/fx/Sound3D.h"

#include <limits>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/RunState.h"
#include "engine/core/Runtime.h"
#include "game/fx/FxTypes.h"
#include "game/fx/Sound2D.h"

namespace game {

struct Sound3D::State {
    // Held for GetAudioListener; PlayEffect does not read it.
    engine::Ref<engine::GameObject> _listener;
    EffectSourceMap sAudioEffectSources;
    int32_t sAutomaticId = 0;
    std::vector<int32_t> mWaitRemoveList;
    engine::Ref<Sound3D> sInstance;
};

Sound3D::State* Sound3D::Run() {
    return engine::RunState<State>::Current();
}

void Sound3D::Awake() {
    State* s = Run();
    if (s != nullptr && s->sInstance.Get() == nullptr) s->sInstance = this;
}

void Sound3D::Update() {
    State* s = Run();
    // One host per run does the cleanup; any other Sound3D returns here.
    if (s == nullptr || s->sInstance.Get() != this) return;
    s->mWaitRemoveList.clear();
    for (const auto& [id, ref] : s->sAudioEffectSources) {
        const engine::AudioSource* source = ref.Get();
        if (source == nullptr || !source->IsPlaying()) s->mWaitRemoveList.push_back(id);
    }
    // Remove erases from the map, so it runs on collected ids after the loop over the map has
    // finished.
    for (int32_t id : s->mWaitRemoveList)
        Remove(*s, id);
    s->mWaitRemoveList.clear();
}

// Reuses the remembered or scene-placed component before making one, which is marked to outlive
// scene changes so that cleanup goes on.
Sound3D* Sound3D::Host(State& s) {
    if (Sound3D* host = s.sInstance.Get()) return host;
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr) return nullptr;
    Sound3D* found = rt->FindObjectOfType<Sound3D>();
    if (found == nullptr) {
        engine::GameObject* go = rt->CreateObject("Sound3D");
        rt->DontDestroyOnLoad(go);
        found = go->AddComponent<Sound3D>();
    }
    s.sInstance = found;
    return found;
}

void Sound3D::SetAudioListener(engine::GameObject* obj) {
    if (State* s = Run()) s->_listener = obj;
}

engine::GameObject* Sound3D::GetAudioListener() {
    const State* s = Run();
    return s ? s->_listener.Get() : nullptr;
}

int32_t Sound3D::PlayEffect(const engine::Vec3& pos, const std::string& clipResName, float minDistance,
                            bool isLoop, float delay, float volume, const std::string& key) {
    engine::Runtime* rt = engine::Runtime::Current();
    State* s = Run();
    // Host is called for its side effect as well: without a Sound3D object no Update would run and
    // ended effects would keep their objects.
    if (rt == nullptr || s == nullptr || Host(*s) == nullptr) {
        engine::Log::Warning("Sound3D: no runtime, cannot play " + clipResName);
        return 0;
    }
    // Effects whose objects were destroyed by hand are gone.
    std::erase_if(s->sAudioEffectSources, [](const auto& entry) { return entry.second.Get() == nullptr; });
    // After the largest int32_t the count restarts at 1, so 0 stays reserved for failure.
    s->sAutomaticId = s->sAutomaticId == std::numeric_limits<int32_t>::max() ? 1 : s->sAutomaticId + 1;
    const int32_t id = s->sAutomaticId;

    // The engine hears placed sources by their world position relative to the active listener, so the
    // object simply stands at `pos`.
    engine::GameObject* go = rt->CreateObject(key.empty() ? "Audio" : key);
    go->transform().SetPosition(pos);
    engine::AudioSource* source = go->AddComponent<engine::AudioSource>();
    // Position and spatial settings are in place before the clip is started, so the effect does
    // not begin as flat sound.
    source->spatialBlend = 1;
    source->rolloffMode = engine::AudioRolloffMode::Logarithmic;
    source->minDistance = minDistance;
    StartEffectClip(*source, clipResName, isLoop, volume, delay);
    s->sAudioEffectSources[id] = source;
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
    const State* s = Run();
    return s ? FindEffectSource(s->sAudioEffectSources, id) : nullptr;
}

size_t Sound3D::ActiveCount() {
    const State* s = Run();
    return s ? s->sAudioEffectSources.size() : 0;
}

// The one way out for a live effect: forgets the id, stops the source and destroys its object. An
// unknown id does nothing, so stopping an effect twice is harmless.
void Sound3D::Remove(State& s, int32_t id) {
    auto it = s.sAudioEffectSources.find(id);
    if (it == s.sAudioEffectSources.end()) return;
    // Read before the erase, which invalidates the iterator.
    engine::AudioSource* source = it->second.Get();
    s.sAudioEffectSources.erase(it);
    // The object was already destroyed elsewhere, so forgetting the id was all that remained to
    // do.
    if (source == nullptr) return;
    source->Stop();
    if (engine::Runtime* rt = engine::Runtime::Current()) rt->Destroy(&source->gameObject());
}

void Sound3D::StopEffect(int32_t id) {
    if (State* s = Run()) Remove(*s, id);
}

void Sound3D::StopAllEffect() {
    State* s = Run();
    if (s == nullptr) return;
    std::vector<int32_t> ids;
    // The ids are copied because Remove changes the map that is being walked.
    for (const auto& entry : s->sAudioEffectSources)
        ids.push_back(entry.first);
    for (int32_t id : ids)
        Remove(*s, id);
}

void Sound3D::Reflect(engine::TypeBuilder<Sound3D>&) {}

}  // namespace game
