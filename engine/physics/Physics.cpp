/*
 * Forwards static calls to the PhysicsSystem of the current runtime, looked up anew on each call
 * so that no pointer outlives its runtime here. The lookup adds a system to a runtime that has
 * none, so even a getter can create one. It yields null only when no runtime is current, and each
 * method handles that case itself.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsSystem.h"

namespace engine {

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                      RaycastHit* hit, QueryTriggers triggers) {
    PhysicsSystem* s = PhysicsSystem::ForCurrentRuntime();
    // `hit` stays untouched without a runtime and also on a miss, so callers may read it only
    // after a true result.
    return s && s->Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggers triggers) {
    PhysicsSystem* s = PhysicsSystem::ForCurrentRuntime();
    // A bare {} cannot be an operand of ?:, so the empty result has to name its type.
    return s ? s->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                              QueryTriggers triggers) {
    PhysicsSystem* s = PhysicsSystem::ForCurrentRuntime();
    return s ? s->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                           const Quat& orientation, uint32_t layerMask,
                                           QueryTriggers triggers) {
    PhysicsSystem* s = PhysicsSystem::ForCurrentRuntime();
    return s ? s->OverlapBox(center, halfExtents, orientation, layerMask, triggers)
             : std::vector<Collider*>{};
}

Vec3 Physics::Gravity() {
    PhysicsSystem* s = PhysicsSystem::ForCurrentRuntime();
    // Without a runtime this reports the default even after a SetGravity call, since that call had
    // nowhere to store its value.
    return s ? s->Gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vec3& g) {
    if (PhysicsSystem* s = PhysicsSystem::ForCurrentRuntime()) s->SetGravity(g);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // A call made before a runtime is current is dropped, not kept for later, so layer settings
    // have to be applied again for each new runtime.
    if (PhysicsSystem* s = PhysicsSystem::ForCurrentRuntime()) s->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsSystem* s = PhysicsSystem::ForCurrentRuntime();
    // False without a runtime, which reads as "these layers collide".
    return s && s->GetIgnoreLayerCollision(a, b);
}

void Physics::SyncTransforms() {
    if (PhysicsSystem* s = PhysicsSystem::ForCurrentRuntime()) s->SyncTransforms();
}

void Physics::SetAutoSyncTransforms(bool on) {
    if (PhysicsSystem* s = PhysicsSystem::ForCurrentRuntime()) s->SetAutoSyncTransforms(on);
}

}  // namespace engine
