#pragma once
// Clips the drawing of its object's children (and itself) to its rectangle, and keeps the pointer from
// reaching the parts of them that lie outside it. A turned rectangle clips to its bounding box in pixels.

#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {
  public:
    /* FIELDS */
    /// Canvas units added on every side of the clip (negative shrinks it).
    float padding = 0;
};

}  // namespace engine
