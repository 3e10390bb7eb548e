#pragma once
// Feedback texts over the site ("$120", "-$500"): a text rises from a world position along world up and
// fades, in the style of its channel. The scene's FloatingTextPlayer draws them.

#include <string>

#include "engine/core/Math.h"

namespace game {

class FloatingText {
  public:
    /// Hands `text` at `worldPosition` to the scene's FloatingTextPlayer on `channel` (0 earned money, 1
    /// spent money, 2 a price, 10 special money). With no player in the scene it logs once and does nothing.
    static void Show(const std::string& text, engine::Vec3 worldPosition, int channel);
};

}  // namespace game
