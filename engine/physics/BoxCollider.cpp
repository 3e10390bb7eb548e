/*
 * Packs the box's fields into the shape value that physics code reads, and registers its size for
 * reflection.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/core/Reflect.h"

namespace engine {

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Box;
    s.center = center;
    s.size = size;
    return s;
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& type) {
    type.Base<Collider>().Field("size", &BoxCollider::size);
}

}  // namespace engine
