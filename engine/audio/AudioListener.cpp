#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// Enabled listeners in the order they were enabled; ids, so a listener torn down without OnDisable (or one
// from a runtime that has gone) reads as none.
std::vector<ObjectId>& EnabledListeners() {
    static std::vector<ObjectId> ids;
    return ids;
}

}  // namespace

void AudioListener::OnEnable() {
    auto& ids = EnabledListeners();
    std::erase(ids, Id());
    ids.push_back(Id());
}

void AudioListener::OnDisable() {
    std::erase(EnabledListeners(), Id());
}

AudioListener* AudioListener::Active() {
    auto& ids = EnabledListeners();
    while (!ids.empty()) {
        if (auto* l = dynamic_cast<AudioListener*>(Object::Find(ids.back()))) {
            if (l->IsActiveAndEnabled()) return l;
        }
        ids.pop_back();
    }
    return nullptr;
}

}  // namespace engine
