/*
 * Writes a record's JSON text to the preference store under its id; ToJsonText is virtual, so both
 * save paths store a derived record's own fields too, and SaveData alone also commits.
 */
#include "game/core/DataEntityBase.h"

#include "engine/core/Log.h"
#include "engine/data/Prefs.h"

namespace game {

std::string DataEntityBase::ToJsonText() const {
    return engine::ToJson(*this);
}

void DataEntityBase::SaveData() const {
    if (id.empty()) {
        engine::Log::Warning("SaveData Parameter Error empty id");
        return;
    }
    engine::Prefs::SetString(id, ToJsonText());
    engine::Prefs::Save();
}

void DataEntityBase::Store() const {
    if (id.empty()) {
        engine::Log::Warning("SaveData Parameter Error empty id");
        return;
    }
    engine::Prefs::SetString(id, ToJsonText());
}

}  // namespace game
