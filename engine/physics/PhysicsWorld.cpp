/*
 * Mirrors colliders, rigid bodies and hinge joints into a Bullet world, steps it, writes the poses
 * back and answers ray and overlap queries. Each component gets a record under a serial number;
 * Bullet objects carry the component's id and kind in their user indices, which is how callbacks
 * get from a Bullet object back to a record. A solid collider under a body becomes a child of that
 * body's compound (a part), a trigger under a body gets a kinematic object of its own (a rider),
 * and a collider without a body becomes a static object. Step runs in a fixed order: sync game
 * state in, simulate, write back, refresh the broadphase, scan contacts into the tracker, deliver.
 */
#include "engine/physics/PhysicsWorld.h"

// Index
//   [SECTION] Bullet glue: dispatcher, broadphase filter, query callbacks
//   [SECTION] Construction
//   [SECTION] Registration: colliders, bodies, joints
//   [SECTION] Shapes and compounds
//   [SECTION] Sync: game code to Bullet
//   [SECTION] Step, write-back and the contact scan
//   [SECTION] Bodies and joints for the components
//   [SECTION] Queries
//   [SECTION] Settings and lookups

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Checked lookup: the result is null when the id finds nothing and also when it finds an object of
// another type.
template <typename T>
T* Live(ObjectId id) {
    return dynamic_cast<T*>(Object::Find(id));
}

// For ids our records took from a component or object of type T: an id never names another object (a stale
// one finds nothing), so the cast needs no check. Used where every record is visited each step.
template <typename T>
T* Known(ObjectId id) {
    return static_cast<T*>(Object::Find(id));
}

// Hashes the ids of the parents, nearest first; the object's own id is left out and a root gives
// 0. The multiplication makes order count, so the same parents in another order hash differently.
// SyncCollider compares the value to notice a change of parent at any height without looking at
// components.
uint64_t Ancestry(const GameObject& go) {
    uint64_t h = 0;
    for (const GameObject* g = go.Parent(); g; g = g->Parent())
        h = h * 0x9E3779B97F4A7C15ull + g->Id().Packed();
    return h;
}

// Bullet shapes need extents above zero, so NaN, infinity, zero and negative sizes all become 1e-4
// here.
float Positive(float v) {
    return std::isfinite(v) && v > 1e-4f ? v : 1e-4f;
}

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Bullet's damping multiplies velocity by (1 - d)^dt each step; ours divides it by (1 + drag·dt).
float Damping(float drag, float dt) {
    // The comparisons are negated so that NaN also ends here and gives no damping.
    if (!(drag > 0) || !(dt > 0)) return 0;
    // Solves (1 - d)^dt = 1 / (1 + drag·dt) for d. With drag 1 and dt 0.02 that is 1 - 1.02^-50,
    // about 0.63, and 0.37^0.02 is about 0.98, which is 1 / 1.02 again.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

// Raycast cuts longer rays to this length, so an infinite maxDistance still gives Bullet a finite
// end point.
constexpr float MaxRayLength = 10000.0f;

// Logs what BuildShape will have to make up for (it never fails).
void ReportBadShape(const Collider& c, const ColliderShape& s) {
    const auto bad = [](float v) { return !std::isfinite(v) || v <= 0; };
    // The chain stops at the first problem it finds: a box with a bad size and a bad center logs
    // only the size.
    std::string problem;
    if (s.kind == ColliderShapeKind::Box && (bad(s.size.x) || bad(s.size.y) || bad(s.size.z))) {
        problem = "size must be above 0";
    } else if (s.kind != ColliderShapeKind::Box && bad(s.radius)) {
        problem = "radius must be above 0";
    } else if (s.kind == ColliderShapeKind::Capsule && (s.direction < 0 || s.direction > 2)) {
        problem = "direction must be 0, 1 or 2; using 1";
    } else if (s.kind == ColliderShapeKind::Capsule && bad(s.height)) {
        problem = "height must be above 0";
    } else if (!Finite(s.center)) {
        problem = "center must be finite";
    }
    if (!problem.empty()) Log::Error(c.TypeName() + " on '" + c.gameObject().Name() + "': " + problem);
}

}  // namespace

/* [SECTION] Bullet glue */

namespace {

class Dispatcher final : public btCollisionDispatcher {
  public:
    explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        // The step sends its broadphase pairs through this callback. contactPairTest and
        // contactTest fetch their algorithm from the dispatcher directly, so the skips in
        // NearCallback do not apply to them.
        setNearCallback(&Dispatcher::NearCallback);
    }
    // Every algorithm asks this before it makes its manifold, also for our own trigger tests
    // (contactPairTest), which must work for sleeping, static and kinematic objects: only the ignore lists
    // (bodies joined by a joint) say no here. What the step itself skips is decided in NearCallback.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        // Each object keeps its own ignore list, so both are asked.
        return a->checkCollideWith(b) && b->checkCollideWith(a);
    }

  private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info) {
        const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        // Triggers are tested by the world after the step; static and kinematic objects never push each
        // other; two sleeping bodies keep the contacts they had.
        if (!a->hasContactResponse() || !b->hasContactResponse()) return;
        if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return;
        if (!a->isActive() && !b->isActive()) return;
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }
};

// Hands the broadphase's question whether two objects may form a pair to ShouldPair. With a
// callback installed Bullet no longer compares collision groups and masks, so the -1, -1 given
// when objects are added restricts nothing.
class PairFilter final : public btOverlapFilterCallback {
  public:
    explicit PairFilter(const PhysicsWorld& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return world_.ShouldPair(*static_cast<const btCollisionObject*>(p0->m_clientObject),
                                 *static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

  private:
    const PhysicsWorld& world_;
};

}  // namespace

// Collects the accepted hits of one ray. In closest mode the list can still hold several hits,
// because Bullet may report a far one before a nearer one; Raycast sorts them and takes the first.
class RayQuery final : public btCollisionWorld::RayResultCallback {
  public:
    struct Hit {
        float fraction;
        // Orders hits with equal fractions, so that the result does not depend on the order in
        // which Bullet visits objects.
        uint64_t serial;
        ObjectId collider;
        ObjectId body;
        Vec3 normal;
    };

    RayQuery(const PhysicsWorld& w, uint32_t mask, QueryTriggers triggers, bool all)
        : world_(w), mask_(mask), triggers_(triggers), all_(all) {}

    // Rejects whole objects before their shapes are tested: those without one of our kinds, and
    // triggers when the query ignores them. Layers have to wait for addSingleResult, since the
    // parts of one body can be on different layers.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (PhysicsWorld::KindOf(*o) == BulletKind::None) return false;
        return triggers_ == QueryTriggers::Collide || o->hasContactResponse();
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // A compound reports its child's index as the triangle index.
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const auto* rec = world_.ColliderAt(*r.m_collisionObject, index);
        // Returning the present fraction leaves the ray at its length, so a rejected collider does
        // not hide what lies behind it.
        if (rec == nullptr || !world_.AcceptQuery(*rec, mask_, triggers_)) return m_closestHitFraction;
        // A normal in the object's own space is turned by the object's rotation; translation plays
        // no part for a direction.
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({r.m_hitFraction, rec->serial, rec->id, rec->body, ToVec3(n)});
        m_collisionObject = r.m_collisionObject;
        // Shortening the ray makes Bullet drop everything farther away. When all hits are wanted
        // the fraction stays as it was and farther hits keep coming.
        if (!all_) m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }

    std::vector<Hit> hits;

  private:
    const PhysicsWorld& world_;
    uint32_t mask_;
    QueryTriggers triggers_;
    bool all_;
};

// Collects the serials of the colliders that touch or overlap a probe object. A collider is added
// once per contact point, so the list can hold duplicates, which Overlap removes.
class OverlapQuery final : public btCollisionWorld::ContactResultCallback {
  public:
    OverlapQuery(const PhysicsWorld& w, uint32_t mask, QueryTriggers triggers, const btCollisionObject* probe)
        : world_(w), mask_(mask), triggers_(triggers), probe_(probe) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == probe_ || PhysicsWorld::KindOf(*o) == BulletKind::None) return false;
        return triggers_ == QueryTriggers::Collide || o->hasContactResponse();
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points of shapes that are merely close, with a positive distance. A
        // distance of exactly 0 counts here, unlike in TriggerProbe.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the probe as either object of the pair, so the side that is not the
        // probe has to be found first.
        const bool otherIs0 = w0->getCollisionObject() != probe_;
        const btCollisionObjectWrapper* other = otherIs0 ? w0 : w1;
        const int index = otherIs0 ? index0 : index1;
        // A negative index means that the point names no child; the wrapper's own index is tried
        // then, and ColliderAt decides what to do if that is negative too.
        const auto* rec =
            world_.ColliderAt(*other->getCollisionObject(), index >= 0 ? index : other->m_index);
        if (rec && world_.AcceptQuery(*rec, mask_, triggers_)) found.push_back(rec->serial);
        return 0;
    }

    std::vector<uint64_t> found;

  private:
    const PhysicsWorld& world_;
    uint32_t mask_;
    QueryTriggers triggers_;
    const btCollisionObject* probe_;
};

// Overlaps of one broadphase pair that involves a trigger, collider by collider.
class TriggerProbe final : public btCollisionWorld::ContactResultCallback {
  public:
    // `found` is the world's list, kept from pair to pair so the scan allocates nothing once it has grown.
    TriggerProbe(const PhysicsWorld& w, std::vector<std::pair<uint64_t, uint64_t>>& out)
        : found(out), world_(w) {
        // The list is shared between probes, so the results of one probe must be used up before
        // the next is constructed.
        found.clear();
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Touching is not overlapping: only points that go inside count.
        if (cp.getDistance() >= 0) return 0;
        const auto* a = world_.ColliderAt(*w0->getCollisionObject(), index0 >= 0 ? index0 : w0->m_index);
        const auto* b = world_.ColliderAt(*w1->getCollisionObject(), index1 >= 0 ? index1 : w1->m_index);
        if (a == nullptr || b == nullptr || a == b) return 0;
        // Smaller serial first, so serials 7 and 3 give the same key (3, 7) whichever object
        // Bullet puts first.
        const std::pair<uint64_t, uint64_t> key{std::min(a->serial, b->serial),
                                                std::max(a->serial, b->serial)};
        // Several contact points can belong to the same two colliders; the pair is kept once.
        if (std::find(found.begin(), found.end(), key) == found.end()) found.push_back(key);
        return 0;
    }

    std::vector<std::pair<uint64_t, uint64_t>>& found;

  private:
    const PhysicsWorld& world_;
};

/* [SECTION] Construction */

PhysicsWorld::PhysicsWorld() : tracker_(*this) {
    // Built in order of dependence: the dispatcher takes the config, and the world takes raw
    // pointers to the dispatcher, broadphase, solver and config, so these must outlive it.
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<Dispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    filter_ = std::make_unique<PairFilter>(*this);
    // The filter has to be in place before the first object is added, as pairs are filtered when
    // they are made.
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Static objects sleep and are updated by hand when game code moves them.
    world_->setForceUpdateAllAabbs(false);
    // All bits set: at first each layer collides with each layer, itself included.
    layerMasks_.fill(0xFFFFFFFFu);
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& [serial, j] : joints_) {
        // Constraints leave while both of their bodies still exist, because removing one also
        // updates the ignore lists of its bodies.
        if (j->hinge) world_->removeConstraint(j->hinge.get());
        // A component can outlive the world. Clearing system_ keeps it from holding a pointer to a
        // system that is gone; the checked lookup skips components that went first.
        if (auto* hj = Live<HingeJoint>(j->id)) hj->system_ = nullptr;
    }
    for (auto& [serial, rec] : colliders_) {
        // Static colliders and riders have an object of their own. Parts have none and leave with
        // the compound of their body.
        if (rec->object) world_->removeCollisionObject(rec->object.get());
        if (auto* c = Live<Collider>(rec->id)) c->system_ = nullptr;
    }
    for (auto& [serial, b] : bodies_) {
        world_->removeRigidBody(b->body.get());
        if (auto* rb = Live<Rigidbody>(b->id)) rb->system_ = nullptr;
    }
    // Constraints and compounds point at bodies and shapes: joints first, then bodies, then shapes.
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
}

/* [SECTION] Registration */

void PhysicsWorld::AddCollider(Collider& c, PhysicsSystem& system) {
    // Adding the same collider twice changes nothing.
    if (colliderSerials_.count(c.Id())) return;
    auto owned = std::make_unique<ColliderRecord>();
    ColliderRecord& rec = *owned;
    rec.id = c.Id();
    rec.objectId = c.gameObject().Id();
    // Colliders, bodies and joints draw from one counter, so a serial belongs to one record across
    // all three tables, and live_ can hold body and collider serials side by side.
    rec.serial = nextSerial_++;
    // The record is in the tables before Bullet sees the object: the broadphase filter looks it up.
    colliderSerials_[rec.id] = rec.serial;
    live_.insert(rec.serial);
    colliders_.emplace(rec.serial, std::move(owned));
    c.system_ = &system;
    Attach(rec, c, OwningBody(c));
}

// Takes a collider out of the world. If the tracker still wants to know what it looked like, its
// name, tag, layer, shape and pose are copied first, since the component may be gone by the time
// they are read.
void PhysicsWorld::RemoveCollider(Collider& c) {
    c.system_ = nullptr;
    ColliderRecord* rec = FindCollider(c.Id());
    if (rec == nullptr) return;
    if (!tracker_.WantsSnapshot(rec->serial)) {
        ForgetCollider(rec->serial);
        return;
    }
    ColliderSnapshot snap;
    snap.name = c.gameObject().Name();
    snap.tag = c.gameObject().Tag();
    snap.layer = c.gameObject().Layer();
    snap.shape = c.Shape();
    snap.isTrigger = c.isTrigger;
    snap.position = c.transform().Position();
    snap.rotation = c.transform().Rotation();
    snap.scale = c.transform().LossyScale();
    // Out of the world by now, so this is the body of its hierarchy (a leaving body has let go already).
    if (const Rigidbody* rb = c.attachedRigidbody()) {
        snap.hasBody = true;
        snap.bodyName = rb->gameObject().Name();
        snap.bodyTag = rb->gameObject().Tag();
        snap.bodyLayer = rb->gameObject().Layer();
    }
    // The snapshot is handed over before ForgetCollider reports the collider as gone to the
    // tracker.
    tracker_.Bury(c.Id(), std::move(snap));
    ForgetCollider(rec->serial);
}

// Drops a collider's record and everything Bullet has of it. An unknown serial is ignored, so a
// collider that was already forgotten with its body can be passed again.
void PhysicsWorld::ForgetCollider(uint64_t serial) {
    auto it = colliders_.find(serial);
    if (it == colliders_.end()) return;
    ColliderRecord& rec = *it->second;
    tracker_.OnColliderLeft(rec.serial);
    // A solid collider without a body takes part in collisions as an entity of its own (see
    // EntitySide). With a body, the body is the entity and stays.
    if (!rec.body && !rec.trigger) tracker_.OnEntityLeft(rec.serial);
    // Detach still needs the record and its shape, so it comes before the erase that destroys
    // both; rec is dangling after that.
    Detach(rec);
    live_.erase(rec.serial);
    colliderSerials_.erase(rec.id);
    colliders_.erase(it);
}

// Creates the Bullet body for a Rigidbody, applies its settings, puts it into the world and then
// collects the colliders that belong to it. Adding the same body twice changes nothing.
void PhysicsWorld::AddBody(Rigidbody& rb, PhysicsSystem& system) {
    if (bodySerials_.count(rb.Id())) return;
    auto owned = std::make_unique<BodyRecord>();
    BodyRecord& b = *owned;
    b.id = rb.Id();
    b.objectId = rb.gameObject().Id();
    b.serial = nextSerial_++;
    // Taken from the transform so that the first SyncBodyPose finds nothing moved and does not
    // count the start as a teleport.
    b.pos = rb.transform().Position();
    b.rot = rb.transform().Rotation();
    b.layer = rb.gameObject().Layer();
    b.compound = std::make_unique<btCompoundShape>(true, 0);
    // Mass 1 and this inertia are placeholders; SyncBodySettings sets the real values through
    // UpdateMass. There is no motion state: poses are copied by SyncBodyPose and WriteBack.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get(), btVector3(0.1f, 0.1f, 0.1f));
    info.m_startWorldTransform = MakeTransform(b.pos, b.rot);
    b.body = std::make_unique<btRigidBody>(info);
    SetIds(*b.body, b.id, BulletKind::Body);
    bodySerials_[b.id] = b.serial;
    live_.insert(b.serial);
    bodies_.emplace(b.serial, std::move(owned));
    rb.system_ = &system;
    // Comes before addRigidBody, because Bullet looks at the static and kinematic flags when it
    // takes a body in.
    SyncBodySettings(b, rb);
    // These velocities are the ones RemoveBody saved if the body was in the world before, so it
    // goes on moving as it did.
    b.body->setLinearVelocity(ToBt(rb.velocity_));
    b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    world_->addRigidBody(b.body.get(), -1, -1);
    // Colliders already in the world on this object or below it (with no nearer body) join the body.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true)) {
        ColliderRecord* rec = FindCollider(c->Id());
        // The check for the owner leaves colliders alone that have a nearer body between
        // themselves and this one.
        if (rec && rec->body != b.id && OwningBody(*c) == b.id) Rehome(*rec, *c, b.id);
    }
}

// Saves the velocities in the component before the Bullet body goes; AddBody reads them when the
// component returns.
void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    rb.system_ = nullptr;
    if (BodyRecord* b = FindBodyRecord(rb.Id())) {
        rb.velocity_ = ToVec3(b->body->getLinearVelocity());
        rb.angularVelocity_ = ToVec3(b->body->getAngularVelocity());
        ForgetBody(b->serial);
    }
}

// Removes a body and finds a new home for its colliders: the next body up the hierarchy, or static
// if there is none.
void PhysicsWorld::ForgetBody(uint64_t serial) {
    auto it = bodies_.find(serial);
    if (it == bodies_.end()) return;
    tracker_.OnEntityLeft(serial);
    // A hinge holds references to its bodies, so it must be gone before the body is. The joint
    // records stay and SyncJoints may build them again.
    UnmakeJointsOf(it->second->id);
    world_->removeRigidBody(it->second->body.get());
    // Take the record out first so that its colliders look for another body (or turn static).
    std::unique_ptr<BodyRecord> b = std::move(it->second);
    bodies_.erase(it);
    bodySerials_.erase(b->id);
    live_.erase(serial);
    // A copy, because the lists are destroyed with the record before the loop runs.
    std::vector<uint64_t> members = b->parts;
    members.insert(members.end(), b->riders.begin(), b->riders.end());
    b.reset();  // the compound goes before the part shapes it points at
    for (uint64_t s : members) {
        auto cit = colliders_.find(s);
        if (cit == colliders_.end()) continue;
        ColliderRecord& rec = *cit->second;
        // The body's record is out of the tables, so Detach finds no body and does not touch the
        // compound that was just destroyed.
        Detach(rec);
        if (Collider* c = Live<Collider>(rec.id)) {
            // Its object going away with the body (deactivated, destroyed), the collider leaves next.
            Attach(rec, *c, OwningBody(*c), c->gameObject().ActiveInHierarchy() && !c->IsDestroying());
        } else {
            // The collider component no longer exists, so there is nothing to attach again.
            ForgetCollider(s);
        }
    }
}

// Only registers the joint. The constraint is made by SyncJoints, since the bodies it needs may be
// added later.
void PhysicsWorld::AddJoint(HingeJoint& j, PhysicsSystem& system) {
    if (jointSerials_.count(j.Id())) return;
    auto rec = std::make_unique<JointRecord>();
    rec->id = j.Id();
    rec->serial = nextSerial_++;
    const uint64_t serial = rec->serial;
    jointSerials_[rec->id] = serial;
    joints_.emplace(serial, std::move(rec));
    j.system_ = &system;
}

void PhysicsWorld::RemoveJoint(HingeJoint& j) {
    j.system_ = nullptr;
    auto sit = jointSerials_.find(j.Id());
    if (sit == jointSerials_.end()) return;
    // jointSerials_ and joints_ are changed together, so a serial found in the first is in the
    // second and the iterator needs no check.
    auto it = joints_.find(sit->second);
    if (it->second->hinge) world_->removeConstraint(it->second->hinge.get());
    joints_.erase(it);
    jointSerials_.erase(sit);
}

// Drops the record of a component known only by its id, whichever of the three tables it is in.
// Unlike the Remove methods it does not need the component and leaves its system_ as it is.
void PhysicsWorld::Forget(ObjectId component) {
    if (auto it = colliderSerials_.find(component); it != colliderSerials_.end()) ForgetCollider(it->second);
    if (auto it = bodySerials_.find(component); it != bodySerials_.end()) ForgetBody(it->second);
    if (auto it = jointSerials_.find(component); it != jointSerials_.end()) {
        auto jit = joints_.find(it->second);
        if (jit->second->hinge) world_->removeConstraint(jit->second->hinge.get());
        joints_.erase(jit);
        jointSerials_.erase(it);
    }
}

// Walks from the collider's own object up to the root and returns the first registered Rigidbody,
// so the nearest one wins. An empty id means that the collider is static.
ObjectId PhysicsWorld::OwningBody(const Collider& c) const {
    for (const GameObject* g = &c.gameObject(); g; g = g->Parent()) {
        for (const auto& comp : g->Components()) {
            // A Rigidbody that is not in the tables is passed over. ForgetBody relies on this: it
            // erases the body first, then asks for the owner.
            if (bodySerials_.count(comp->Id()) && dynamic_cast<const Rigidbody*>(comp.get()))
                return comp->Id();
        }
    }
    return {};
}

// Gives a record its shape and its place in Bullet: a child of the body's compound when it is
// solid and has a body, otherwise an object of its own. Expects a new or detached record. The
// values cached here are what SyncCollider later compares with to find changes.
void PhysicsWorld::Attach(ColliderRecord& rec, Collider& c, ObjectId body, bool layout) {
    GameObject& go = c.gameObject();
    rec.trigger = c.isTrigger;
    rec.layer = go.Layer();
    rec.ancestry = Ancestry(go);
    rec.shape = c.Shape();
    rec.scale = go.transform().LossyScale();
    ReportBadShape(c, rec.shape);
    BuildShape(rec);
    BodyRecord* b = FindBodyRecord(body);
    rec.body = b ? body : ObjectId{};
    // The layout holds solid colliders that the simulation does not move: static ones and those of
    // kinematic bodies. Callers pass layout as false for a collider that is about to leave.
    rec.inLayout = layout && !rec.trigger && (b == nullptr || b->kinematic);
    if (b && !rec.trigger) {
        // The pose of a part is relative to its body, while that of an object of its own further
        // below is in world space.
        PosePart(*b, c, rec.pos, rec.rot);
        b->parts.push_back(rec.serial);
        RebuildCompound(*b);
        TouchLayout(rec);
        return;
    }
    PoseOwn(c, rec.pos, rec.rot);
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(rec.btShape.get());
    o->setWorldTransform(MakeTransform(rec.pos, rec.rot));
    o->setInterpolationWorldTransform(o->getWorldTransform());
    SetIds(*o, rec.id, BulletKind::Collider);
    int flags = o->getCollisionFlags();
    // Without contact response Bullet pushes nothing, NearCallback skips the pair, and
    // ScanContacts tests it as a trigger pair instead.
    if (rec.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A rider has to follow its body, so it is kinematic; a collider without a body is static.
    flags |= b ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o->setCollisionFlags(flags);
    // Bullet refreshes the boxes of active objects only. A rider stays active for that reason; a
    // static object sleeps and gets its box from updateSingleAabb when it moves.
    o->forceActivationState(b ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    rec.object = std::move(o);
    if (b) b->riders.push_back(rec.serial);
    // The broadphase can ask the filter during this call, so rec.body and rec.layer must be set by
    // now.
    world_->addCollisionObject(rec.object.get(), -1, -1);
    TouchLayout(rec);
}

// Undoes Attach: takes the collider out of the world or out of its body's compound and frees its
// shape. The record and its serial stay, ready for another Attach or for removal.
void PhysicsWorld::Detach(ColliderRecord& rec) {
    // Called while inLayout still has its old value, before the next line clears it.
    TouchLayout(rec);
    rec.inLayout = false;
    BodyRecord* b = FindBodyRecord(rec.body);
    if (rec.object) {
        world_->removeCollisionObject(rec.object.get());
        rec.object.reset();
        if (b) std::erase(b->riders, rec.serial);
    } else if (b) {
        std::erase(b->parts, rec.serial);
        RebuildCompound(*b);  // before the shape goes: the compound points at it
    }
    rec.child = -1;
    rec.body = {};
    // The shape goes last, when neither an object nor a compound points at it any more.
    rec.btShape.reset();
}

void PhysicsWorld::Rehome(ColliderRecord& rec, Collider& c, ObjectId body) {
    // The serial stays: pairs that no longer hold (a static collider's collisions of its own) are simply not
    // found by the next scan and end there.
    Detach(rec);
    Attach(rec, c, body);
}

/* [SECTION] Shapes and compounds */

void PhysicsWorld::BuildShape(ColliderRecord& rec) {
    // Mirrored (negative) scales give the same size as positive ones.
    const Vec3 s = glm::abs(rec.scale);
    const ColliderShape& d = rec.shape;
    switch (d.kind) {
        case ColliderShapeKind::Box: {
            // Bullet takes half extents: a size of 2 at scale 3 gives 3 on that axis.
            const Vec3 half = 0.5f * d.size * s;
            rec.btShape =
                std::make_unique<btBoxShape>(btVector3(Positive(half.x), Positive(half.y), Positive(half.z)));
            break;
        }
        case ColliderShapeKind::Sphere:
            // A sphere cannot be stretched, so the largest scale counts: radius 0.5 at scale (1,
            // 3, 2) becomes 1.5.
            rec.btShape = std::make_unique<btSphereShape>(Positive(d.radius * std::max({s.x, s.y, s.z})));
            break;
        case ColliderShapeKind::Capsule: {
            const int axis = d.direction >= 0 && d.direction <= 2 ? d.direction : 1;
            // The radius takes the larger scale of the two axes across the capsule; for axis 1
            // these are axes 2 and 0.
            const float r = Positive(d.radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]));
            // Our height includes both round ends, Bullet's is only the straight part between
            // them. Height 2 with radius 0.5 gives 1; a height of 0.8 would give -0.2, becomes 0
            // and leaves a sphere.
            const float cylinder = std::max(Positive(d.height * s[axis]) - 2 * r, 0.0f);
            if (axis == 0) {
                rec.btShape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            } else if (axis == 2) {
                rec.btShape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            } else {
                rec.btShape = std::make_unique<btCapsuleShape>(r, cylinder);
            }
            break;
        }
    }
}

// Refills the compound from the parts list so that a child's index equals its position in parts.
// ColliderAt depends on this to turn Bullet's child index into a collider, so the two must change
// together.
void PhysicsWorld::RebuildCompound(BodyRecord& b) {
    btCompoundShape& cs = *b.compound;
    // Bullet fills the gap of a removed child with the last one; going from the end, no child has
    // to move.
    for (int i = cs.getNumChildShapes(); i-- > 0;)
        cs.removeChildShapeByIndex(i);
    int index = 0;
    for (uint64_t s : b.parts) {
        ColliderRecord& rec = *colliders_.at(s);
        rec.child = index++;
        cs.addChildShape(MakeTransform(rec.pos, rec.rot), rec.btShape.get());
    }
    // Adding a child can only grow the box, so it is worked out anew after children were taken
    // away.
    cs.recalculateLocalAabb();
    UpdateMass(b);
    // While AddBody is still setting the body up it is not in the world and has no broadphase box
    // to update.
    if (b.body->isInWorld()) world_->updateSingleAabb(b.body.get());
}

// Applies mass, inertia and the kinematic flag from the record. It must run again whenever the
// mass, the kinematic state or the set of shapes changes.
void PhysicsWorld::UpdateMass(BodyRecord& b) {
    btRigidBody& body = *b.body;
    if (b.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        // A solid ball has 2/5·m·r², which is 0.1·m for a radius of 0.5: a mass of 3 gives 0.3 on
        // each axis.
        btVector3 inertia(0.1f * b.mass, 0.1f * b.mass, 0.1f * b.mass);  // a ball of 0.5 m without shapes
        if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(b.mass, inertia);
        body.setMassProps(b.mass, inertia);
    }
    // setMassProps marks a massless body static; a kinematic body must not be, or Bullet never takes its
    // velocity from its moves.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    // The world-space inertia is derived from the local one and has to follow it.
    body.updateInertiaTensor();
}

void PhysicsWorld::ReaddBody(BodyRecord& b) {
    // The broadphase asks the filter only when a pair is made: take the body out and put it back.
    std::vector<btTypedConstraint*> held;
    // Hinges on this body are taken out first and put back afterwards, so the world holds no
    // constraint on a body it does not contain.
    for (auto& [serial, j] : joints_) {
        if (j->hinge && (j->bodyA == b.id || j->bodyB == b.id)) {
            world_->removeConstraint(j->hinge.get());
            held.push_back(j->hinge.get());
        }
    }
    world_->removeRigidBody(b.body.get());
    world_->addRigidBody(b.body.get(), -1, -1);
    for (btTypedConstraint* c : held)
        world_->addConstraint(c, true);
}

// Same purpose as ReaddBody, for a static collider or a rider. The record must have an object of
// its own; parts are paired through their body.
void PhysicsWorld::ReaddObject(ColliderRecord& rec) {
    world_->removeCollisionObject(rec.object.get());
    world_->addCollisionObject(rec.object.get(), -1, -1);
}

// Filters all pairs again after a change of the layer table. Parts need no step of their own,
// since the pairs of a body cover them.
void PhysicsWorld::RefreshAllPairs() {
    for (auto& [serial, b] : bodies_)
        ReaddBody(*b);
    for (auto& [serial, rec] : colliders_) {
        if (rec->object) ReaddObject(*rec);
    }
}

// Stores the id and kind where IdOf and KindOf read them back. The casts keep all 32 bits of each
// half. KindOf compares with the literals 1 and 2, so the values of Body and Collider must stay as
// they are.
void PhysicsWorld::SetIds(btCollisionObject& o, ObjectId id, BulletKind kind) const {
    o.setUserIndex(static_cast<int>(id.index));
    o.setUserIndex2(static_cast<int>(id.generation));
    o.setUserIndex3(static_cast<int>(kind));
}

/* [SECTION] Sync */

void PhysicsWorld::Sync() {
    // Components that no longer exist are noted first and forgotten after the loops, because
    // forgetting erases from the maps being walked.
    std::vector<uint64_t> deadBodies, deadColliders;
    for (auto& [serial, b] : bodies_) {
        Rigidbody* rb = Known<Rigidbody>(b->id);
        if (rb == nullptr) {
            deadBodies.push_back(serial);
            continue;
        }
        SyncBodySettings(*b, *rb);
        SyncBodyPose(*b, *rb);
    }
    // Colliders come after bodies, as their layout state and pose depend on their body. Attach,
    // Detach and Rehome change records but not this map, so they may be called inside the loop.
    for (auto& [serial, rec] : colliders_) {
        Collider* c = Known<Collider>(rec->id);
        if (c == nullptr) {
            deadColliders.push_back(serial);
        } else if (c->isTrigger != rec->trigger) {
            // Same serial, new Bullet object: pairs of the old kind are simply not found again and end.
            Detach(*rec);
            Attach(*rec, *c, OwningBody(*c));
        } else {
            SyncCollider(*rec, *c);
        }
    }
    for (uint64_t s : deadBodies)
        ForgetBody(s);
    // Forgetting a body may already have forgotten some of these colliders; ForgetCollider ignores
    // those.
    for (uint64_t s : deadColliders)
        ForgetCollider(s);
    // Joints come last: their frames are computed from body poses, which are up to date by now.
    SyncJoints();
}

// Compares each setting with the value last applied and touches Bullet only on a difference.
// Writing everything each step would also reset velocities and wake bodies.
void PhysicsWorld::SyncBodySettings(BodyRecord& b, const Rigidbody& rb) {
    btRigidBody& body = *b.body;
    // A negative stored mass marks a record whose settings have not been applied yet.
    const bool first = b.mass < 0;
    float mass = rb.mass;
    // Written so that NaN fails as well as zero and negative mass; the fallback is 1, and the
    // warning comes once per body.
    if (!(mass > 0) || !std::isfinite(mass)) {
        if (!b.warnedMass) {
            Log::Warning("Rigidbody on '" + rb.gameObject().Name() + "': mass must be above 0; using 1");
            b.warnedMass = true;
        }
        mass = 1;
    }
    if (first || mass != b.mass || rb.isKinematic != b.kinematic) {
        const bool kinematicChanged = !first && rb.isKinematic != b.kinematic;
        // A body that stops or starts moving on its own takes its solid colliders out of or into the layout.
        for (uint64_t part : b.parts) {
            ColliderRecord& rec = *colliders_.at(part);
            // A changed staticVersion_ tells that the layout is different; it goes up for each
            // part that enters or leaves.
            if (rec.inLayout != rb.isKinematic) ++staticVersion_;
            rec.inLayout = rb.isKinematic;
        }
        b.mass = mass;
        b.kinematic = rb.isKinematic;
        UpdateMass(b);
        if (b.kinematic) {
            // A kinematic body must not keep the speed it had as a dynamic one; from here on
            // Bullet works out its velocity from its moves.
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else if (kinematicChanged) {
            b.sleepThreshold = -1;  // apply the sleep setting again below
            // The plain setActivationState does not leave DISABLE_DEACTIVATION, so the state has
            // to be forced.
            body.forceActivationState(ACTIVE_TAG);
        }
    }
    if (first || rb.useGravity != b.useGravity) {
        b.useGravity = rb.useGravity;
        if (b.useGravity) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(world_->getGravity());
        } else {
            // Without this flag Bullet would give the body the world's gravity again whenever it
            // is added or the gravity changes.
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
    }
    // The time step is part of the comparison because the factor from Damping depends on it.
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || dt_ != b.dampingDt) {
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        b.dampingDt = dt_;
        body.setDamping(Damping(b.drag, dt_), Damping(b.angularDrag, dt_));
    }
    const std::array<bool, 6> freeze{rb.freezePositionX, rb.freezePositionY, rb.freezePositionZ,
                                     rb.freezeRotationX, rb.freezeRotationY, rb.freezeRotationZ};
    if (first || freeze != b.freeze) {
        b.freeze = freeze;
        // A factor of 0 blocks motion along or about that world axis, 1 leaves it free.
        body.setLinearFactor(btVector3(freeze[0] ? 0 : 1, freeze[1] ? 0 : 1, freeze[2] ? 0 : 1));
        body.setAngularFactor(btVector3(freeze[3] ? 0 : 1, freeze[4] ? 0 : 1, freeze[5] ? 0 : 1));
        // Bullet scales impulses by the factors but keeps a velocity that is already there.
        body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
        body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
    }
    // Kinematic bodies are left out, since they must stay awake. Turning dynamic resets the stored
    // threshold, which brings the body back in here.
    if (!b.kinematic && rb.sleepThreshold != b.sleepThreshold) {
        b.sleepThreshold = rb.sleepThreshold;
        // Zero, negative and NaN thresholds mean that the body does not fall asleep.
        if (!(b.sleepThreshold > 0)) {
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            // Energy per kilogram e = v²/2: the speed below which the body may sleep.
            const float v = std::sqrt(2 * b.sleepThreshold);
            // The same number serves as the linear and the angular limit. A threshold of 0.005
            // gives the square root of 0.01, so 0.1.
            body.setSleepingThresholds(v, v);
            // Only a body that was barred from sleeping is switched back; one that is asleep now
            // is not woken by a new threshold.
            if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        }
    }
    const int layer = rb.gameObject().Layer();
    if (layer != b.layer) {
        // The filter reads the layer from the record, so it is stored before the body is added
        // again.
        b.layer = layer;
        if (body.isInWorld()) ReaddBody(b);
    }
}

// Carries a pose from the game to Bullet, either as a requested move of a kinematic body or as a
// teleport when the transform differs from the pose last seen.
void PhysicsWorld::SyncBodyPose(BodyRecord& b, Rigidbody& rb) {
    Transform& t = rb.transform();
    const Vec3 p = t.Position();
    const Quat q = t.Rotation();
    btRigidBody& body = *b.body;
    if (b.kinematic && (b.movePos || b.moveRot)) {
        // Only the world transform: Bullet derives the velocity from the previous pose.
        const Vec3 tp = b.movePos.value_or(p);
        const Quat tq = b.moveRot.value_or(q);
        b.movePos.reset();
        b.moveRot.reset();
        body.setWorldTransform(MakeTransform(tp, tq));
        t.SetPosition(tp);
        t.SetRotation(tq);
        // Stores what the transform returns and not the target, because setting and reading a
        // world pose under a parent can round.
        b.pos = t.Position();
        b.rot = t.Rotation();
        return;
    }
    // The comparison can be exact because b.pos and b.rot were read from this same transform.
    if (p == b.pos && q == b.rot) return;
    // Game code moved the object: a teleport (a kinematic body gets no velocity from it).
    body.setCenterOfMassTransform(MakeTransform(p, q));
    if (!b.kinematic) body.activate(true);
    b.pos = p;
    b.rot = q;
}

void PhysicsWorld::SyncCollider(ColliderRecord& rec, Collider& c) {
    GameObject& go = c.gameObject();
    // Re-parented: maybe under another body, or away from its own.
    if (const uint64_t ancestry = Ancestry(go); ancestry != rec.ancestry) {
        // A new hash only says that the parents changed. The owning body may still be the same,
        // and then the rest of the method updates the pose.
        rec.ancestry = ancestry;
        if (const ObjectId owner = OwningBody(c); owner != rec.body) {
            Rehome(rec, c, owner);
            return;
        }
    }
    const ColliderShape shape = c.Shape();
    const Vec3 scale = go.transform().LossyScale();
    // Exactly one case applies below: rec.object is set for static colliders and riders, b for
    // parts.
    BodyRecord* b = rec.object ? nullptr : FindBodyRecord(rec.body);
    if (shape != rec.shape || scale != rec.scale) {
        if (shape != rec.shape) ReportBadShape(c, shape);
        rec.shape = shape;
        rec.scale = scale;
        // Keeps the old shape alive until the object or compound points at the new one; it is
        // freed at the end of this block.
        std::unique_ptr<btCollisionShape> old = std::move(rec.btShape);
        BuildShape(rec);
        TouchLayout(rec);
        if (rec.object) {
            rec.object->setCollisionShape(rec.btShape.get());
            // Cached algorithms were made for the old shape.
            broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(rec.object->getBroadphaseHandle(),
                                                                        dispatcher_.get());
            world_->updateSingleAabb(rec.object.get());
        } else if (b) {
            // Scale also moves the center, so the pose is renewed before RebuildCompound reads it.
            // The comparison further down then finds nothing more to do.
            PosePart(*b, c, rec.pos, rec.rot);
            RebuildCompound(*b);
        }
    }
    Vec3 p;
    Quat q;
    if (rec.object) {
        PoseOwn(c, p, q);
        if (p != rec.pos || q != rec.rot) {
            rec.pos = p;
            rec.rot = q;
            // A kinematic body's riders follow it every step; only a static collider's move is a new layout.
            if (!rec.body) TouchLayout(rec);
            rec.object->setWorldTransform(MakeTransform(p, q));
            rec.object->setInterpolationWorldTransform(rec.object->getWorldTransform());
            // The new box has to be set by hand, because sleeping static objects are not refreshed
            // by the step.
            world_->updateSingleAabb(rec.object.get());
        }
    } else if (b) {
        PosePart(*b, c, p, q);
        if (p != rec.pos || q != rec.rot) {
            rec.pos = p;
            rec.rot = q;
            b->compound->updateChildTransform(rec.child, MakeTransform(p, q), true);
            world_->updateSingleAabb(b->body.get());
        }
    }
    const int layer = go.Layer();
    if (layer != rec.layer) {
        rec.layer = layer;
        // A part needs no new pairs: ShouldPair goes by the layer of its body. The part's own
        // layer still counts in AcceptQuery.
        if (rec.object) ReaddObject(rec);
    }
}

// World pose for an object of its own. Scale acts on the center here; the size of the shape
// already has it from BuildShape.
void PhysicsWorld::PoseOwn(const Collider& c, Vec3& pos, Quat& rot) const {
    pos = c.transform().TransformPoint(c.center);
    rot = c.transform().Rotation();
}

void PhysicsWorld::PosePart(const BodyRecord& b, const Collider& c, Vec3& pos, Quat& rot) const {
    // Walk the local poses up to the body's object: exact, so an unmoved part never looks moved.
    const auto* bodyObject = Known<GameObject>(b.objectId);
    Vec3 p = c.center;
    Quat q(1, 0, 0, 0);
    const GameObject* g = &c.gameObject();
    for (; g && g != bodyObject; g = g->Parent()) {
        const Transform& t = g->transform();
        // One level up: scale, then rotate, then move. A center of (1, 0, 0) with local scale 2
        // and local position (0, 2, 0) becomes (2, 2, 0).
        p = t.LocalPosition() + t.LocalRotation() * (t.LocalScale() * p);
        q = t.LocalRotation() * q;
    }
    // The walk reached the root without meeting the body's object, so there is no relative pose to
    // give and the world pose is used.
    if (g == nullptr || bodyObject == nullptr) {
        PoseOwn(c, pos, rot);
        return;
    }
    // Bullet bodies have no scale, so the scale of the body's object goes into the offset: (2, 2,
    // 0) at scale 3 becomes (6, 6, 0). Its position and rotation are left out, because the Bullet
    // body adds them.
    pos = bodyObject->transform().LossyScale() * p;
    rot = q;
}

/* [SECTION] Step */

void PhysicsWorld::Step(float dt) {
    // Set before Sync, which uses it for damping and motor strength.
    dt_ = dt;
    ++steps_;
    Sync();
    // The solver changes velocities on impact, so the speeds before the step are kept for the
    // contact reports.
    for (auto& [serial, b] : bodies_)
        b->preVelocity = ToVec3(b->body->getLinearVelocity());
    // With 0 substeps Bullet makes one step of exactly dt, without splitting the time or
    // interpolating poses.
    world_->stepSimulation(dt, 0, dt);
    WriteBack();
    // The broadphase still has the bodies where they were before the step; the trigger scan needs them
    // where they are now.
    world_->updateAabbs();
    world_->computeOverlappingPairs();
    ScanContacts();
    // Delivery waits until the scan is closed and the transforms hold the new poses.
    tracker_.Deliver();
}

void PhysicsWorld::WriteBack() {
    for (auto& [serial, b] : bodies_) {
        // Kinematic poses come from the game, and a sleeping body has not moved.
        if (b->kinematic || !b->body->isActive()) continue;
        Rigidbody* rb = Known<Rigidbody>(b->id);
        if (rb == nullptr) continue;
        const btTransform& bt = b->body->getWorldTransform();
        Transform& t = rb->transform();
        t.SetPosition(ToVec3(bt.getOrigin()));
        t.SetRotation(ToQuat(bt.getRotation()));
        // What the transform reads back, so that the next sync does not take rounding for a teleport.
        b->pos = t.Position();
        b->rot = t.Rotation();
        // Triggers carried by the body are moved in the same step, or the scan that follows would
        // test them where the body was before.
        for (uint64_t s : b->riders) {
            ColliderRecord& rec = *colliders_.at(s);
            if (Collider* c = Known<Collider>(rec.id)) SyncCollider(rec, *c);
        }
    }
}

// Reports the contacts of this step to the tracker between BeginScan and EndScan: first solid
// collisions from Bullet's manifolds, then trigger overlaps from the broadphase pairs. Pairs that
// are not reported again count as ended.
void PhysicsWorld::ScanContacts() {
    tracker_.BeginScan();
    btDispatcher* d = world_->getDispatcher();
    for (int i = 0; i < d->getNumManifolds(); ++i) {
        const btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        // A manifold can exist without points while only the boxes overlap.
        if (n == 0) continue;
        const btCollisionObject& o0 = *m->getBody0();
        const btCollisionObject& o1 = *m->getBody1();
        // A manifold left from before a body turned kinematic (or a collider into a trigger) is stale.
        if (o0.isStaticOrKinematicObject() && o1.isStaticOrKinematicObject()) continue;
        ContactSide s0, s1;
        if (!EntitySide(o0, s0) || !EntitySide(o1, s1)) continue;
        std::vector<ContactInfo>& contacts = scanContacts_;
        contacts.clear();
        float minSep = 0;
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            const auto* c0 = ColliderAt(o0, pt.m_index0);
            const auto* c1 = ColliderAt(o1, pt.m_index1);
            ContactInfo ci;
            // The point halfway between the two surfaces.
            ci.point = ToVec3((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            ci.normal = ToVec3(pt.m_normalWorldOnB);  // Bullet's normal on B points towards A
            ci.separation = pt.getDistance();
            ci.colliderA = c0 ? c0->id : ObjectId{};
            ci.colliderB = c1 ? c1->id : ObjectId{};
            // The point with the smallest separation, the deepest one, names the colliders of the
            // contact. With -0.01 and -0.03 the second point decides.
            if (k == 0 || ci.separation < minSep) {
                minSep = ci.separation;
                s0.collider = ci.colliderA;
                s1.collider = ci.colliderB;
            }
            contacts.push_back(ci);
        }
        // Velocity of the second body relative to the first, from before the step; afterwards the
        // solver has already taken much of it away.
        tracker_.AddCollisionContact(s0, s1, minSep, PreVelocity(o1) - PreVelocity(o0), contacts);
    }
    // Trigger pairs: the broadphase found them; test each collider of the pair exactly.
    btBroadphasePairArray& pairs = world_->getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* o0 = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        // At least one side must be a trigger; solid pairs were handled through their manifolds.
        if (o0->hasContactResponse() && o1->hasContactResponse()) continue;
        TriggerProbe probe(*this, probeFound_);
        world_->contactPairTest(o0, o1, probe);
        // Keys hold the smaller serial first, so x and y keep their places from step to step,
        // whatever order Bullet has for the pair.
        for (const auto& [sa, sb] : probe.found) {
            const ColliderRecord& a = *colliders_.at(sa);
            const ColliderRecord& b = *colliders_.at(sb);
            ContactSide x, y;
            // In a trigger overlap the collider itself is the entity, even if it belongs to a
            // body.
            x.entity = x.collider = a.id;
            x.serial = a.serial;
            x.object = a.objectId;
            y.entity = y.collider = b.id;
            y.serial = b.serial;
            y.object = b.objectId;
            tracker_.AddTriggerOverlap(x, y);
        }
    }
    tracker_.EndScan();
}

/* [SECTION] Bodies and joints */

btRigidBody* PhysicsWorld::FindBody(ObjectId rigidbody) const {
    BodyRecord* b = FindBodyRecord(rigidbody);
    return b ? b->body.get() : nullptr;
}

// Moves a body at once, without waiting for the next sync. For a body that is not in the world
// only the transform is set.
void PhysicsWorld::TeleportBody(Rigidbody& rb, const Vec3& p, const Quat& q) {
    BodyRecord* b = FindBodyRecord(rb.Id());
    Transform& t = rb.transform();
    t.SetPosition(p);
    t.SetRotation(q);
    if (b == nullptr) return;
    // A move requested earlier would otherwise pull the body away from its new place at the next
    // sync.
    b->movePos.reset();
    b->moveRot.reset();
    // With the stored pose equal to the transform, the next SyncBodyPose does not see the teleport
    // a second time.
    b->pos = t.Position();
    b->rot = t.Rotation();
    b->body->setCenterOfMassTransform(MakeTransform(p, q));
    if (!b->kinematic) b->body->activate(true);
    // Keeps the broadphase box right for queries made before the next step.
    world_->updateSingleAabb(b->body.get());
}

// Stores a target that SyncBodyPose uses for a kinematic body at the next sync. A null pointer
// leaves that half as it was, and a later call replaces an earlier target.
void PhysicsWorld::SetMoveTarget(ObjectId rigidbody, const Vec3* p, const Quat* q) {
    BodyRecord* b = FindBodyRecord(rigidbody);
    if (b == nullptr) return;
    if (p) b->movePos = *p;
    if (q) b->moveRot = *q;
}

ObjectId PhysicsWorld::BodyOfCollider(ObjectId collider) const {
    const ColliderRecord* rec = FindCollider(collider);
    return rec ? rec->body : ObjectId{};
}

void PhysicsWorld::SyncJoints() {
    for (auto& [serial, j] : joints_) {
        HingeJoint* hj = Live<HingeJoint>(j->id);
        if (hj == nullptr) continue;
        // A constraint cannot change its bodies, so a new connected body means a new hinge.
        if (j->hinge && hj->connectedBody.Id() != j->wantedB) {
            world_->removeConstraint(j->hinge.get());
            j->hinge.reset();
        }
        // Tried again at each sync for as long as a needed body is not in the world.
        if (!j->hinge) MakeJoint(*j, *hj);
        if (!j->hinge) continue;
        btHingeConstraint& h = *j->hinge;
        // Bullet limits the motor by impulse per step, not by torque: a force of 10 at a step of
        // 0.02 s gives 0.2. Angles go from degrees to radians.
        h.enableAngularMotor(hj->useMotor, hj->motor.targetVelocity * math::Deg2Rad,
                             std::max(hj->motor.force, 0.0f) * dt_);
        if (hj->useLimits) {
            float lo = std::clamp(hj->limits.min, -180.0f, 180.0f);
            float hi = std::clamp(hj->limits.max, -180.0f, 180.0f);
            // Swapped limits are put in order, since low above high would mean no limit to Bullet.
            if (lo > hi) std::swap(lo, hi);
            h.setLimit(lo * math::Deg2Rad, hi * math::Deg2Rad);
        } else {
            h.setLimit(1, -1);  // low above high: no limit
        }
        if (hj->useMotor && hj->motor.force > 0) {
            // A motor keeps its bodies awake.
            h.getRigidBodyA().activate();
            h.getRigidBodyB().activate();
        }
    }
}

// Builds the hinge between the body on the joint's own object and the connected body, or the fixed
// world if none is named. When a body is missing it returns with j.hinge empty and SyncJoints
// tries again.
void PhysicsWorld::MakeJoint(JointRecord& j, HingeJoint& hj) {
    const Rigidbody* rbA = nullptr;
    for (const auto& comp : hj.gameObject().Components()) {
        if (auto* rb = dynamic_cast<const Rigidbody*>(comp.get()); rb && bodySerials_.count(rb->Id())) {
            rbA = rb;
            break;
        }
    }
    BodyRecord* a = rbA ? FindBodyRecord(rbA->Id()) : nullptr;
    if (a == nullptr) {
        // Warns only if the object has no Rigidbody at all. One that is there but not registered
        // may still be added, so the joint waits quietly.
        if (!j.warned && hj.gameObject().GetComponent<Rigidbody>() == nullptr) {
            Log::Warning("HingeJoint on '" + hj.gameObject().Name() +
                         "' needs a Rigidbody on the same object");
            j.warned = true;
        }
        return;
    }
    const ObjectId wanted = hj.connectedBody.Id();
    BodyRecord* b = nullptr;
    if (wanted) {
        b = FindBodyRecord(wanted);
        // The connected body is not in the world yet, or it is the joint's own body, which cannot
        // be hinged to itself.
        if (b == nullptr || b == a) return;
    }
    Vec3 axis = hj.axis;
    if (!Finite(axis) || glm::dot(axis, axis) < 1e-12f) {
        if (!j.warned) {
            Log::Warning("HingeJoint on '" + hj.gameObject().Name() + "': axis must not be zero; using x");
            j.warned = true;
        }
        axis = {1, 0, 0};
    }
    axis = glm::normalize(axis);
    // The hinge turns about the frames' z axis; both frames are the same world frame now, so the angle is 0.
    btVector3 z = ToBt(axis), x, y;
    // Fills x and y with two unit vectors that stand at right angles to z and to each other.
    btPlaneSpace1(z, x, y);
    btTransform frameA;
    // Bullet's frame is in unscaled body space, so the scale goes into the anchor: (1, 0, 0) at
    // scale 2 becomes (2, 0, 0).
    frameA.setOrigin(ToBt(rbA->transform().LossyScale() * hj.anchor));
    // The matrix is given row by row, which makes x, y and z its columns.
    frameA.setBasis(btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z()));
    const btTransform world = a->body->getWorldTransform() * frameA;
    // The same world frame seen from the second body. The fixed body stands at the world origin,
    // so there the world frame is used as it is.
    const btTransform frameB = b ? b->body->getWorldTransform().inverse() * world : world;
    btRigidBody& other = b ? *b->body : btTypedConstraint::getFixedBody();
    j.hinge = std::make_unique<btHingeConstraint>(*a->body, other, frameA, frameB, false);
    j.bodyA = a->id;
    j.bodyB = b ? b->id : ObjectId{};
    j.wantedB = wanted;
    // Kept in the first body's space for HingeVelocity, which turns it into the world.
    j.axisA = axis;
    // The second argument puts the two bodies on each other's ignore lists, which
    // Dispatcher::needsCollision asks.
    world_->addConstraint(j.hinge.get(), true);
    a->body->activate(true);
    if (b) b->body->activate(true);
}

// Drops the constraints but keeps the joint records, so that SyncJoints can build them again once
// both bodies are available.
void PhysicsWorld::UnmakeJointsOf(ObjectId body) {
    for (auto& [serial, j] : joints_) {
        if (j->hinge && (j->bodyA == body || j->bodyB == body)) {
            world_->removeConstraint(j->hinge.get());
            j->hinge.reset();
        }
    }
}

bool PhysicsWorld::JointMade(ObjectId joint) const {
    const JointRecord* j = FindJoint(joint);
    return j && j->hinge;
}

// Degrees away from the pose in which the hinge was made; 0 while there is no constraint.
float PhysicsWorld::HingeAngle(ObjectId joint) const {
    const JointRecord* j = FindJoint(joint);
    if (j == nullptr || !j->hinge) return 0;
    return j->hinge->getHingeAngle() * math::Rad2Deg;
}

float PhysicsWorld::HingeVelocity(ObjectId joint) const {
    const JointRecord* j = FindJoint(joint);
    if (j == nullptr || !j->hinge) return 0;
    const btRigidBody& a = j->hinge->getRigidBodyA();
    const btRigidBody& b = j->hinge->getRigidBodyB();
    // The axis turns with the first body, so it is brought into world space on each call.
    const btVector3 axis = a.getWorldTransform().getBasis() * ToBt(j->axisA);
    // Spin of the first body relative to the second, measured about the axis only and given in
    // degrees per second.
    return (a.getAngularVelocity() - b.getAngularVelocity()).dot(axis) * math::Rad2Deg;
}

// Counts joints whose constraint exists; registered joints that still wait for a body are left
// out.
size_t PhysicsWorld::JointCount() const {
    return static_cast<size_t>(std::count_if(joints_.begin(), joints_.end(),
                                             [](const auto& kv) { return kv.second->hinge != nullptr; }));
}

/* [SECTION] Queries */

std::vector<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                              uint32_t layerMask, QueryTriggers triggers, bool all) {
    std::vector<RaycastHit> out;
    const float len = glm::length(direction);
    // A bad origin, a direction without length, or a distance that is zero, negative or NaN gives
    // an empty result.
    if (!Finite(origin) || !std::isfinite(len) || len < 1e-6f || !(maxDistance > 0)) return out;
    // Picks up changes made by game code since the last step, so the ray meets objects where their
    // transforms are now.
    if (autoSync_) Sync();
    const Vec3 dir = direction / len;
    const float dist = std::min(maxDistance, MaxRayLength);
    RayQuery q(*this, layerMask, triggers, all);
    world_->rayTest(ToBt(origin), ToBt(origin + dir * dist), q);
    // Bullet reports hits in no fixed order. Sorting by fraction puts the nearest first, and the
    // serial settles ties.
    std::sort(q.hits.begin(), q.hits.end(), [](const RayQuery::Hit& a, const RayQuery::Hit& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.serial < b.serial;
    });
    for (const RayQuery::Hit& h : q.hits) {
        RaycastHit hit;
        // The fraction refers to the shortened ray: 0.25 on a ray of 40 is a distance of 10.
        hit.distance = h.fraction * dist;
        hit.point = origin + dir * hit.distance;
        const float nl = glm::length(h.normal);
        // A normal without length cannot be normalized; the hit then faces back along the ray.
        hit.normal = nl > 0 ? h.normal / nl : -dir;
        hit.collider = Ref<Collider>::FromId(h.collider);
        hit.rigidbody = Ref<Rigidbody>::FromId(h.body);
        out.push_back(hit);
        if (!all) break;
    }
    return out;
}

std::vector<Collider*> PhysicsWorld::Overlap(btCollisionShape& shape, const Vec3& center,
                                             const Quat& rotation, uint32_t layerMask,
                                             QueryTriggers triggers) {
    std::vector<Collider*> out;
    if (autoSync_) Sync();
    // A temporary object that is not added to the world. It carries none of our kinds, so KindOf
    // gives None for it.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(MakeTransform(center, glm::normalize(rotation)));
    OverlapQuery q(*this, layerMask, triggers, &probe);
    world_->contactTest(&probe, q);
    // Sorting brings duplicates together for unique and leaves the result in the order in which
    // the colliders were registered.
    std::sort(q.found.begin(), q.found.end());
    q.found.erase(std::unique(q.found.begin(), q.found.end()), q.found.end());
    for (uint64_t s : q.found) {
        if (Collider* c = Live<Collider>(colliders_.at(s)->id)) out.push_back(c);
    }
    return out;
}

// The final check per collider, after the queries have filtered whole objects.
bool PhysicsWorld::AcceptQuery(const ColliderRecord& rec, uint32_t layerMask, QueryTriggers triggers) const {
    if (rec.trigger && triggers == QueryTriggers::Ignore) return false;
    // The range is checked before the shift, which is undefined from 32 on. Layer 3 with mask 8
    // gives 8 >> 3 = 1 and passes.
    return rec.layer >= 0 && rec.layer < 32 && ((layerMask >> rec.layer) & 1u) != 0;
}

/* [SECTION] Settings and lookups */

Vec3 PhysicsWorld::Gravity() const {
    return ToVec3(world_->getGravity());
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    if (!Finite(g)) {
        Log::Error("Physics gravity must be finite");
        return;
    }
    world_->setGravity(ToBt(g));
    for (auto& [serial, b] : bodies_) {
        if (!b->kinematic) b->body->activate(true);
    }
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(a) + " and " +
                   std::to_string(b));
        return;
    }
    // Without a change the costly renewal of all pairs is skipped.
    if (LayersCollide(a, b) == collide) return;
    const auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
    if (collide) {
        // Both rows are changed to keep the table symmetric: for layers 2 and 5, bit 5 of row 2
        // and bit 2 of row 5.
        layerMasks_[ua] |= 1u << b;
        layerMasks_[ub] |= 1u << a;
    } else {
        layerMasks_[ua] &= ~(1u << b);
        layerMasks_[ub] &= ~(1u << a);
    }
    RefreshAllPairs();
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    // One row is enough, as SetLayerCollision writes both directions.
    return ((layerMasks_[static_cast<size_t>(a)] >> b) & 1u) != 0;
}

// Decides whether the broadphase keeps a pair, using our records and not Bullet's flags. The
// answer is not asked again while the pair exists, so any change of layer or owner must add the
// object again.
bool PhysicsWorld::ShouldPair(const btCollisionObject& a, const btCollisionObject& b) const {
    struct Info {
        bool known = false;
        // Since 0 stands for static, no body may have the serial 0.
        uint64_t body = 0;  // serial of the body it belongs to, 0 when static
        int layer = 0;
    };
    const auto info = [this](const btCollisionObject& o) {
        Info i;
        if (KindOf(o) == BulletKind::Body) {
            if (const BodyRecord* r = FindBodyRecord(IdOf(o))) i = {true, r->serial, r->layer};
        } else if (KindOf(o) == BulletKind::Collider) {
            if (const ColliderRecord* r = FindCollider(IdOf(o))) {
                const BodyRecord* body = FindBodyRecord(r->body);
                // A rider brings its own layer but the serial of its body, so it can be filtered
                // by layer and still not pair with that body.
                i = {true, body ? body->serial : 0, r->layer};
            }
        }
        return i;
    };
    const Info ia = info(a), ib = info(b);
    if (!ia.known || !ib.known) return false;
    if (ia.body == 0 && ib.body == 0) return false;  // two static colliders never meet
    if (ia.body == ib.body) return false;            // a body's own parts and triggers
    return LayersCollide(ia.layer, ib.layer);
}

// Lists the components that hear about a contact: those on the collider's object, then those on
// its body's object. Ids are collected, not pointers, so a component destroyed later leaves a
// stale id and no dangling pointer.
void PhysicsWorld::Recipients(const ContactSide& side, bool collision, std::vector<ObjectId>& out) const {
    ObjectId colliderObject, bodyObject;
    if (const ColliderRecord* rec = FindCollider(side.collider)) {
        colliderObject = rec->objectId;
        if (const BodyRecord* b = FindBodyRecord(rec->body)) bodyObject = b->objectId;
    }
    // For a collision the side itself names the body, which also works when the collider has no
    // record any more.
    if (collision && side.isBody) bodyObject = side.object;
    const auto add = [&out](ObjectId objectId) {
        if (const auto* go = Live<GameObject>(objectId)) {
            for (const auto& c : go->Components())
                out.push_back(c->Id());
        }
    };
    add(colliderObject);
    // Collider and body often share one object, whose components must not be listed twice.
    if (bodyObject != colliderObject) add(bodyObject);
}

// Goes from id to serial to record. The two tables are changed together, so at() finds what the
// first lookup names; FindBodyRecord and FindJoint work the same way.
PhysicsWorld::ColliderRecord* PhysicsWorld::FindCollider(ObjectId id) const {
    if (!id) return nullptr;
    auto it = colliderSerials_.find(id);
    return it == colliderSerials_.end() ? nullptr : colliders_.at(it->second).get();
}

PhysicsWorld::BodyRecord* PhysicsWorld::FindBodyRecord(ObjectId id) const {
    if (!id) return nullptr;
    auto it = bodySerials_.find(id);
    return it == bodySerials_.end() ? nullptr : bodies_.at(it->second).get();
}

PhysicsWorld::JointRecord* PhysicsWorld::FindJoint(ObjectId id) const {
    auto it = jointSerials_.find(id);
    return it == jointSerials_.end() ? nullptr : joints_.at(it->second).get();
}

ObjectId PhysicsWorld::IdOf(const btCollisionObject& o) {
    return {static_cast<uint32_t>(o.getUserIndex()), static_cast<uint32_t>(o.getUserIndex2())};
}

// Any number other than 1 and 2 gives None, which covers objects that SetIds has not marked, such
// as the probe in Overlap. Check the kind before using IdOf.
BulletKind PhysicsWorld::KindOf(const btCollisionObject& o) {
    const int k = o.getUserIndex3();
    return k == 1 ? BulletKind::Body : k == 2 ? BulletKind::Collider : BulletKind::None;
}

// Finds the collider behind a Bullet object and child index. An object of its own stands for one
// collider and ignores the index; for a body, the index is the position in parts.
const PhysicsWorld::ColliderRecord* PhysicsWorld::ColliderAt(const btCollisionObject& o, int index) const {
    switch (KindOf(o)) {
        case BulletKind::Collider:
            return FindCollider(IdOf(o));
        case BulletKind::Body: {
            const BodyRecord* b = FindBodyRecord(IdOf(o));
            if (b == nullptr || b->parts.empty()) return nullptr;
            if (index >= 0 && static_cast<size_t>(index) < b->parts.size())
                return colliders_.at(b->parts[static_cast<size_t>(index)]).get();
            // Without a usable index a single part is still certain; with several the answer is
            // null instead of a guess.
            return b->parts.size() == 1 ? colliders_.at(b->parts[0]).get() : nullptr;
        }
        case BulletKind::None:
            break;
    }
    return nullptr;
}

// Fills in who takes part in a collision: the body for a compound, the collider itself for a
// static object. It returns false for triggers and for objects without a record.
bool PhysicsWorld::EntitySide(const btCollisionObject& o, ContactSide& side) const {
    side = {};
    if (KindOf(o) == BulletKind::Body) {
        const BodyRecord* b = FindBodyRecord(IdOf(o));
        if (b == nullptr) return false;
        // side.collider stays empty for a body; ScanContacts fills it from the deepest contact
        // point.
        side.entity = b->id;
        side.serial = b->serial;
        side.object = b->objectId;
        side.isBody = true;
        return true;
    }
    const ColliderRecord* rec = KindOf(o) == BulletKind::Collider ? FindCollider(IdOf(o)) : nullptr;
    if (rec == nullptr || rec->trigger || rec->body) return false;
    side.entity = side.collider = rec->id;
    side.serial = rec->serial;
    side.object = rec->objectId;
    return true;
}

// Linear velocity saved by Step before the simulation; anything that is not a known body counts as
// standing still.
Vec3 PhysicsWorld::PreVelocity(const btCollisionObject& o) const {
    if (KindOf(o) != BulletKind::Body) return {0, 0, 0};
    const BodyRecord* b = FindBodyRecord(IdOf(o));
    return b ? b->preVelocity : Vec3(0, 0, 0);
}

}  // namespace engine
