#pragma once
// Turns the screen interface's draw list into quads for the renderer: one quad per Draw2D quad, one per
// visible glyph of a text box, grouped into batches wherever the texture and the clip stay the same. Works
// headless.

#include <vector>

#include "engine/render/Draw2D.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class Draw2DBatcher {
  public:
    /// Appends the list's quads (four corners each: top-left, top-right, bottom-right, bottom-left, in window
    /// pixels) and batches, in the list's order. Fully transparent commands are skipped; commands with bad
    /// numbers (NaN, infinite) are skipped.
    static void Build(const Draw2DList& list, std::vector<QuadVertex>& vertices,
                      std::vector<UiBatch>& batches);
};

}  // namespace engine
