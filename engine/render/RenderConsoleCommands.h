#pragma once
// The renderer's script console commands: `screenshot FILE` writes a PNG of the next frame drawn (answers
// "unavailable" in a headless run, where nothing is drawn).

namespace engine {

class Console;

/// Registers `screenshot` on `console`, replacing the stand-in.
void RegisterRenderConsoleCommands(Console& console);

}  // namespace engine
