#pragma once
// The renderer's script console commands: `screenshot FILE` writes a PNG of the next frame drawn (answers
// "unavailable" in a headless run, where nothing is drawn); `overlay on|off` shows or hides the developer
// overlay (headless: its flag alone, DevOverlay::Shown).

namespace engine {

class Console;

/// Registers `screenshot` (replacing the stand-in) and `overlay` on `console`.
void RegisterRenderConsoleCommands(Console& console);

}  // namespace engine
