/*
 * Enters the sound and floating text components in the type registry and hooks the sound commands
 * into the console.
 */
#include "game/fx/FxRegistration.h"

#include "engine/audio/AudioSource.h"
#include "engine/automation/Console.h"
#include "engine/core/Reflect.h"
#include "game/fx/ButtonSound.h"
#include "game/fx/FloatingTextPlayer.h"
#include "game/fx/SiteSounds.h"
#include "game/fx/Sound2D.h"
#include "game/fx/Sound3D.h"
#include "game/fx/SoundCommands.h"

namespace game {

void RegisterFxTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    r.Add<Sound2D>("Sound2D");
    r.Add<Sound3D>("Sound3D");
    r.Add<FloatingTextPlayer>("FloatingTextPlayer");
    r.Add<ButtonSound>("ButtonSound");
    r.Add<SiteSounds>("SiteSounds");

    // The flag lasts for the whole process, so a repeated call adds the types again but not a
    // second command provider.
    static bool commandsAdded = false;
    if (!commandsAdded) {
        commandsAdded = true;
        engine::Console::AddCommandProvider(&SoundCommands::Register);
    }
}

}  // namespace game
