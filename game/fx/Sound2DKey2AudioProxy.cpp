/*
 * Turns a sound key into playback values from its row of the sound table and plugs both lookups
 * into SampleSound2D's resolver slots.
 */
#include "game/fx/Sound2DKey2AudioProxy.h"

#include "engine/core/Log.h"
#include "game/config/SoundTemplate.h"
#include "game/fx/SampleSound2D.h"

namespace game {

void Sound2DKey2AudioProxy::OnKey2Audio(const std::string& key, std::string& clipResName, bool& isLoop,
                                        float& delay, float& volume) {
    const auto row = SoundTemplate::Tem(key);
    // Returns before any output is written, so the values the caller passed in survive an unknown
    // key.
    if (row == nullptr) {
        engine::Log::Error("SoundTemplate has no row '" + key + "'");
        return;
    }
    clipResName = row->ClipPath;
    isLoop = row->IsLoop;
    delay = row->Delay;
    volume = row->volume;
}

void Sound2DKey2AudioProxy::OnKey2AudioNoParam(const std::string& key, std::string& clipResName) {
    const auto row = SoundTemplate::Tem(key);
    if (row == nullptr) {
        engine::Log::Error("SoundTemplate has no row '" + key + "'");
        return;
    }
    clipResName = row->ClipPath;
}

// Plain assignment, so calling it again just puts the same functions back.
void Sound2DKey2AudioProxy::Install() {
    SampleSound2D::OnKey2Audio() = &Sound2DKey2AudioProxy::OnKey2Audio;
    SampleSound2D::OnKey2AudioNoParam() = &Sound2DKey2AudioProxy::OnKey2AudioNoParam;
}

}  // namespace game
