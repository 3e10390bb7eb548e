#pragma once
// Forward declarations of the sticker classes, for headers that name them only as Ref<T>, pointer, reference,
// parameter or return type. Code that uses one includes its header.

namespace game {

class StickerControl;

}  // namespace game
