#include "engine/data/Prefs.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/data/PrefStore.h"

namespace engine {
namespace {

struct PrefsState {
    PrefStore* current = nullptr;
    std::unique_ptr<PrefStore> outsideAnyRun;  // the fallback used with no runtime current
    bool warned = false;  // Since the last change of store: game code writing to nowhere is reported once.
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// A run's fallback: what it wrote with no store set is its own, and goes with it.
struct RunFallback {
    std::unique_ptr<PrefStore> store;
};

std::unique_ptr<PrefStore>& Fallback() {
    if (RunFallback* run = RunState<RunFallback>::Current()) return run->store;
    return State().outsideAnyRun;
}

}  // namespace

void Prefs::SetStore(PrefStore* store) {
    State().current = store;
    State().warned = false;
    // A fallback lasts until a store is set: detaching again starts from an empty one.
    State().outsideAnyRun.reset();
    if (Runtime* rt = Runtime::Current()) {
        if (auto* run = rt->GetSystem<RunState<RunFallback>>()) run->value.store.reset();
    }
}

void Prefs::Forget(const PrefStore* store) {
    PrefsState& s = State();
    if (s.current != store) return;
    s.current = nullptr;
    s.warned = false;
}

PrefStore& Prefs::Store() {
    PrefsState& s = State();
    if (s.current) return *s.current;
    std::unique_ptr<PrefStore>& fallback = Fallback();
    if (!fallback) fallback = PrefStore::OpenInMemory();
    if (!s.warned) {
        s.warned = true;
        Log::Warning("Prefs: no preference store set; values are kept in memory only");
    }
    return *fallback;
}

void Prefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
int Prefs::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
void Prefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
bool Prefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void Prefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void Prefs::DeleteAll() {
    Store().DeleteAll();
}
bool Prefs::Save() {
    return Store().Save();
}

}  // namespace engine
