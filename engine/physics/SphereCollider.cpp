/*
 * Describes a sphere as a ColliderShape with unscaled center and radius, and reflects the radius
 * on top of Collider's fields.
 */
#include "engine/physics/SphereCollider.h"
#include "engine/core/Reflect.h"

namespace engine {

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& type) {
    type.Base<Collider>().Field("radius", &SphereCollider::radius);
}

}  // namespace engine
