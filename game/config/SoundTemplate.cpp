/*
 * Ties the sound columns to their members; column names match the members' mixed case, as in
 * ClipPath and volume.
 */
#include "game/config/SoundTemplate.h"

namespace game {

std::span<const ConfigColumn<SoundTemplate>> SoundTemplate::Columns() {
    static const ConfigColumn<SoundTemplate> columns[] = {
        {"ClipPath", &SoundTemplate::ClipPath},
        {"Delay", &SoundTemplate::Delay},
        {"volume", &SoundTemplate::volume},
        {"IsLoop", &SoundTemplate::IsLoop},
    };
    return columns;
}

}  // namespace game
