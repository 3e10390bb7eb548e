#pragma once
// What the interface needs to know of a sprite without loading it: its size in pixels, read from the PNG
// header of the texture file (the renderer loads the pixels itself).

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class SpriteInfo {
  public:
    /// Width and height in pixels of the sprite at resource path `sprite` (content/<sprite>.png, or the path
    /// as given when it names a .png file); none when the file is missing, refused or not a PNG. Results
    /// are cached for the process by content root and path.
    static std::optional<Vec2> Size(std::string_view sprite);
    /// Forgets the cached sizes (after content changed, for tests).
    static void ClearCache();
    /// The size from the first bytes of a PNG file; none when they are not a PNG header.
    static std::optional<Vec2> ParsePngSize(std::string_view header);
};

}  // namespace engine
