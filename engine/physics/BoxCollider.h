#pragma once
// A box collider: `size` along the object's local axes around `center`, scaled by the object's lossy scale.

#include "engine/core/ReflectFwd.h"
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<BoxCollider>& type);
    ColliderShape Shape() const override;

    /* FIELDS */
    /// Full size of the box in local units.
    Vec3 size{1, 1, 1};
};

}  // namespace engine
