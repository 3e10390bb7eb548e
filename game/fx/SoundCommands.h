#pragma once
// The script console's `sounds [FILTER]`: what the player hears. It answers
//   "= listener OBJECT volume V; N playing: OBJECT CLIP VOLUME[ loop][ muted], ...; started CLIP xN, ..."
// with the active listener ("none" when there is none), the listener volume, every playing audio source of
// the loaded scenes and how often each clip has started in this run (only clips whose path contains FILTER,
// when one is given). It reads only.

#include <string>

namespace engine {
class CommandContext;
class CommandResult;
class Console;
class Runtime;
}  // namespace engine

namespace game {

class SoundCommands {
  public:
    /// Registers `sounds` on `console`.
    static void Register(engine::Console& console);
    /// The answer's text for the runtime's sources whose clip contains `filter` ("" for all).
    static std::string Describe(const engine::Runtime& runtime, const std::string& filter);
};

}  // namespace game
