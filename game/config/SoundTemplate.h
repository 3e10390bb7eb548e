#pragma once
// Content table "SoundTemplate". Sound keys and the clips they play.

#include <span>
#include <string>

#include "game/config/ConfigTable.h"

namespace game {

/// One row of SoundTemplate. Rows are read-only; see ConfigTable for lookups.
class SoundTemplate : public ConfigTable<SoundTemplate> {
  public:
    static constexpr const char* TableName = "SoundTemplate";
    /// The columns after the key, in field order.
    static std::span<const ConfigColumn<SoundTemplate>> Columns();

    /// Key: the sound key.
    std::string key;
    /// Resource path of the clip ("Audio/Button1").
    std::string ClipPath;
    /// Seconds before the clip starts.
    float Delay = 0.0f;
    /// Playback volume, 0 to 1.
    float volume = 0.0f;
    /// The clip loops.
    bool IsLoop = false;
};

}  // namespace game
