#pragma once
// Clips the drawing of its object's children (and itself) to its rectangle, and keeps the pointer from
// reaching the parts of them that lie outside it. A turned rectangle clips to its bounding box in pixels.

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"

namespace engine {

class RectMask : public Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<RectMask>& type);
    /* FIELDS */
    /// Canvas units added on every side of the clip (negative shrinks it).
    float padding = 0;
};

}  // namespace engine
