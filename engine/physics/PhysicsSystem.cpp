/*
 * Owns one PhysicsWorld and puts a narrow interface in front of it, with most methods passing
 * straight through. What this layer adds is finding or creating the system for a runtime, turning
 * "ignore" flags into "collide" flags, and checking overlap sizes before building a temporary
 * Bullet shape for the query.
 */
#include "engine/physics/PhysicsSystem.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<PhysicsWorld>()) {}

// Defaulted here and not in the header because unique_ptr needs the complete PhysicsWorld type to
// delete it, and the header only forward declares that class.
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::ForCurrentRuntime() {
    Runtime* rt = Runtime::Current();
    if (rt == nullptr) return nullptr;
    // Looking up first keeps a runtime from getting a second system, and with it a second,
    // separate world.
    if (auto* s = rt->GetSystem<PhysicsSystem>()) return s;
    return rt->AddSystem<PhysicsSystem>();
}

void PhysicsSystem::FixedStep(float dt) {
    world_->Step(dt);
}

Vec3 PhysicsSystem::Gravity() const {
    return world_->Gravity();
}

void PhysicsSystem::SetGravity(const Vec3& g) {
    world_->SetGravity(g);
}

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
    // The world stores the opposite sense: ignore = true becomes collide = false, and
    // GetIgnoreLayerCollision inverts it back. Both must change together.
    world_->SetLayerCollision(a, b, !ignore);
}

bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const {
    return !world_->LayersCollide(a, b);
}

bool PhysicsSystem::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                            RaycastHit* hit, QueryTriggers triggers) {
    // RaycastAll makes the same call with true as the last argument; here only the front entry is
    // used.
    const auto hits = world_->Raycast(origin, direction, maxDistance, layerMask, triggers, false);
    if (hits.empty()) return false;
    if (hit) *hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                  float maxDistance, uint32_t layerMask,
                                                  QueryTriggers triggers) {
    return world_->Raycast(origin, direction, maxDistance, layerMask, triggers, true);
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                                    QueryTriggers triggers) {
    // Written as !(radius > 0) so that NaN, for which each comparison is false, is rejected along
    // with zero and negative values. Infinity passes that test and needs the second one.
    if (!(radius > 0) || !std::isfinite(radius)) {
        Log::Error("OverlapSphere: radius must be above 0");
        return {};
    }
    // The shape lives on the stack and is gone when this method returns, so it can serve only this
    // one query.
    btSphereShape shape(radius);
    return world_->Overlap(shape, center, Quat(1, 0, 0, 0), layerMask, triggers);
}

std::vector<Collider*> PhysicsSystem::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                                 const Quat& orientation, uint32_t layerMask,
                                                 QueryTriggers triggers) {
    // The comparisons reject NaN, zero and negative extents. One infinite extent makes the sum
    // infinite, so a single isfinite test covers all three axes.
    if (!(halfExtents.x > 0 && halfExtents.y > 0 && halfExtents.z > 0) ||
        !std::isfinite(halfExtents.x + halfExtents.y + halfExtents.z)) {
        Log::Error("OverlapBox: half extents must be above 0");
        return {};
    }
    // btBoxShape also takes half extents, so they go in undoubled: (1, 2, 3) makes a box of 2 by 4
    // by 6.
    btBoxShape shape(btVector3(halfExtents.x, halfExtents.y, halfExtents.z));
    return world_->Overlap(shape, center, orientation, layerMask, triggers);
}

void PhysicsSystem::SyncTransforms() {
    world_->Sync();
}

void PhysicsSystem::SetAutoSyncTransforms(bool on) {
    world_->SetAutoSync(on);
}

bool PhysicsSystem::AutoSyncTransforms() const {
    return world_->AutoSync();
}

size_t PhysicsSystem::BodyCount() const {
    return world_->BodyCount();
}

size_t PhysicsSystem::ColliderCount() const {
    return world_->ColliderCount();
}

size_t PhysicsSystem::JointCount() const {
    return world_->JointCount();
}

uint64_t PhysicsSystem::StepCount() const {
    return world_->StepCount();
}

uint64_t PhysicsSystem::StaticLayoutVersion() const {
    return world_->StaticLayoutVersion();
}

}  // namespace engine
