/*
 * Ties a collider's life to the physics world: enabling registers it, disabling or destroying
 * takes it out. While it is registered the world answers which body it belongs to; otherwise the
 * parents are walked.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    // Only the id is passed on: the derived part is already gone, so Shape() can no longer be
    // called.
    if (system_) system_->World().Forget(Id());
}

void Collider::OnEnable() {
    if (standIn_) return;
    if (PhysicsSystem* s = PhysicsSystem::ForCurrentRuntime()) s->World().AddCollider(*this, *s);
}

void Collider::OnDisable() {
    if (system_) system_->World().RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (system_) system_->World().RemoveCollider(*this);
}

bool Collider::CompareTagInBody(std::string_view tag) const {
    if (CompareTag(tag)) return true;
    const Rigidbody* body = attachedRigidbody();
    return body != nullptr && body->CompareTag(tag);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (system_) return dynamic_cast<Rigidbody*>(Object::Find(system_->World().BodyOfCollider(Id())));
    // The walk starts at the collider's own object, so a body there wins over one on a parent.
    for (const GameObject* g = &gameObject(); g; g = g->Parent()) {
        for (const auto& c : g->Components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->Enabled()) return rb;
        }
    }
    return nullptr;
}

void Collider::Reflect(TypeBuilder<Collider>& type) {
    type.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

}  // namespace engine
