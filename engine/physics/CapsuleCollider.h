#pragma once
// A capsule collider around `center` along a local axis: `height` is the full length, caps included (never
// less than the diameter). The height scales with the object's scale along that axis, the radius with the
// larger of the other two.

#include "engine/core/ReflectFwd.h"
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<CapsuleCollider>& type);
    ColliderShape Shape() const override;

    /* FIELDS */
    /// Radius in local units.
    float radius = 0.5f;
    /// Full length in local units, caps included.
    float height = 2;
    /// Axis of the capsule: 0 = x, 1 = y, 2 = z (others log an error and count as y).
    int direction = 1;
};

}  // namespace engine
