#pragma once
// A sphere collider around `center`; the radius is scaled by the largest axis of the object's lossy scale.

#include "engine/core/ReflectFwd.h"
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<SphereCollider>& type);
    ColliderShape Shape() const override;

    /* FIELDS */
    /// Radius in local units.
    float radius = 0.5f;
};

}  // namespace engine
