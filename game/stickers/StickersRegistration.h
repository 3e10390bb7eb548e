#pragma once
// The stickers subsystem's registration list: its component types.

namespace game {

/// Registers StickerControl. Safe to call more than once.
void RegisterStickersTypes();

}  // namespace game
