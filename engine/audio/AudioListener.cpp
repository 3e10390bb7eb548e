#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "engine/core/RunState.h"

namespace engine {

namespace {

// The run's enabled listeners in the order they were enabled; ids, so a listener torn down without OnDisable
// reads as none.
struct EnabledListeners {
    std::vector<ObjectId> ids;
};

std::vector<ObjectId>* Registry() {
    EnabledListeners* run = RunState<EnabledListeners>::Current();
    return run ? &run->ids : nullptr;
}

}  // namespace

void AudioListener::OnEnable() {
    if (auto* ids = Registry()) {
        std::erase(*ids, Id());
        ids->push_back(Id());
    }
}

void AudioListener::OnDisable() {
    if (auto* ids = Registry()) std::erase(*ids, Id());
}

AudioListener* AudioListener::Active() {
    auto* ids = Registry();
    while (ids && !ids->empty()) {
        if (auto* l = dynamic_cast<AudioListener*>(Object::Find(ids->back()))) {
            if (l->IsActiveAndEnabled()) return l;
        }
        ids->pop_back();
    }
    return nullptr;
}

}  // namespace engine
