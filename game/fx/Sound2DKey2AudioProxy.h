#pragma once
// The sound-key resolvers the application installs into SampleSound2D: a key's row of the sound table
// (SoundTemplate) gives the clip path, loop flag, delay and volume.

#include <string>

namespace game {

class Sound2DKey2AudioProxy {
  public:
    /// Fills the four values from the key's row (ClipPath, IsLoop, Delay, volume); leaves them as they are
    /// (logged) when the key has no row.
    static void OnKey2Audio(const std::string& key, std::string& clipResName, bool& isLoop, float& delay,
                            float& volume);
    /// Fills the clip path only.
    static void OnKey2AudioNoParam(const std::string& key, std::string& clipResName);
    /// Installs both as SampleSound2D's resolvers for the current run.
    static void Install();
};

}  // namespace game
