#include "engine/data/Prefs.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/data/PrefStore.h"

namespace engine {
namespace {

struct PrefsState {
    PrefStore* current = nullptr;
    std::unique_ptr<PrefStore> fallback;
    bool warned = false;  // Since the last change of store: game code writing to nowhere is reported once.
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

}  // namespace

void Prefs::SetStore(PrefStore* store) {
    State().current = store;
    State().warned = false;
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
    if (!s.fallback) s.fallback = PrefStore::OpenInMemory();
    if (!s.warned) {
        s.warned = true;
        Log::Warning("Prefs: no preference store set; values are kept in memory only");
    }
    return *s.fallback;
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
