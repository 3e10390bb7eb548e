#pragma once
// Private to engine/physics (it includes Bullet): the Bullet world behind a PhysicsSystem and the records
// that tie each Bullet object to our components by id.
//
// Bullet objects:
//   - a Rigidbody is one btRigidBody whose btCompoundShape holds the solid colliders of the body (those on
//     its object and on children that have no nearer body), each a child at its pose relative to the body;
//   - a static collider, and every trigger, is a btCollisionObject of its own; a trigger of a body (a
//     "rider") is kinematic and follows the body;
//   - every Bullet object carries the id of its component in its user indices (index, generation) and what
//     it is in user index 3. No pointer to a component is ever stored.
// Solid pairs are Bullet's (manifolds); trigger pairs are found by the broadphase and tested by us after the
// step, so a trigger never pushes anything and each overlapping collider of a compound is seen.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/ObjectId.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class GameObject;
class HingeJoint;
class PhysicsSystem;
class Rigidbody;

/// What a Bullet collision object stands for (its user index 3).
enum class BulletKind : int { None = 0, Body = 1, Collider = 2 };

/// Records by serial in one flat, sorted array: every step walks them all, and serials only grow, so adding
/// is appending. Lookups are binary searches.
template <typename T>
class SerialList {
  public:
    using Entry = std::pair<uint64_t, std::unique_ptr<T>>;
    using iterator = typename std::vector<Entry>::iterator;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    /// `serial` must be above every serial in the list.
    void emplace(uint64_t serial, std::unique_ptr<T> v) { items_.emplace_back(serial, std::move(v)); }
    iterator find(uint64_t serial) {
        auto it = std::lower_bound(items_.begin(), items_.end(), serial,
                                   [](const Entry& e, uint64_t s) { return e.first < s; });
        return it != items_.end() && it->first == serial ? it : items_.end();
    }
    const_iterator find(uint64_t serial) const { return const_cast<SerialList*>(this)->find(serial); }
    /// The record of a serial known to be there.
    const std::unique_ptr<T>& at(uint64_t serial) const { return find(serial)->second; }
    void erase(iterator it) { items_.erase(it); }
    void clear() { items_.clear(); }
    size_t size() const { return items_.size(); }
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

  private:
    std::vector<Entry> items_;
};

class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /* COMPONENTS (from their OnEnable / OnDisable) */
    void AddCollider(Collider& c, PhysicsSystem& system);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb, PhysicsSystem& system);
    void RemoveBody(Rigidbody& rb);
    void AddJoint(HingeJoint& j, PhysicsSystem& system);
    void RemoveJoint(HingeJoint& j);
    /// Drops what is left of a component destroyed without leaving the world (from its destructor).
    void Forget(ObjectId component);

    /* BODIES (for Rigidbody) */
    /// The Bullet body of a registered Rigidbody, or nullptr.
    btRigidBody* FindBody(ObjectId rigidbody) const;
    /// Teleports a registered body and its object now.
    void TeleportBody(Rigidbody& rb, const Vec3& p, const Quat& q);
    /// Sets where a kinematic body moves during the next step.
    void SetMoveTarget(ObjectId rigidbody, const Vec3* p, const Quat* q);
    /// The Rigidbody a registered collider is part of; none when static or unregistered.
    ObjectId BodyOfCollider(ObjectId collider) const;

    /* JOINTS (for HingeJoint) */
    bool JointMade(ObjectId joint) const;
    float HingeAngle(ObjectId joint) const;
    float HingeVelocity(ObjectId joint) const;

    /* FRAME */
    /// Pushes transform, field and joint changes to Bullet.
    void Sync();
    /// One step of `dt` seconds and its callbacks.
    void Step(float dt);

    /* QUERIES */
    std::vector<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                    uint32_t layerMask, QueryTriggers triggers, bool all);
    std::vector<Collider*> Overlap(btCollisionShape& shape, const Vec3& center, const Quat& rotation,
                                   uint32_t layerMask, QueryTriggers triggers);

    /* SETTINGS */
    Vec3 Gravity() const;
    void SetGravity(const Vec3& g);
    /// Whether queries sync first.
    void SetAutoSync(bool on) { autoSync_ = on; }
    bool AutoSync() const { return autoSync_; }
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    /* FOR THE TRACKER AND THE FILTERS */
    /// True while a collider or body with this serial is in the world.
    bool IsLive(uint64_t serial) const { return live_.count(serial) != 0; }
    /// Components that receive the callbacks of `side`, in call order.
    void Recipients(const ContactSide& side, bool collision, std::vector<ObjectId>& out) const;
    /// Whether the broadphase should pair two of our objects.
    bool ShouldPair(const btCollisionObject& a, const btCollisionObject& b) const;

    size_t BodyCount() const { return bodies_.size(); }
    size_t ColliderCount() const { return colliders_.size(); }
    size_t JointCount() const;
    uint64_t StepCount() const { return steps_; }
    /// Bumped whenever the solid ground layout may have changed (see PhysicsSystem::StaticLayoutVersion).
    uint64_t StaticLayoutVersion() const { return staticVersion_; }

  private:
    struct ColliderRecord {
        ObjectId id;
        ObjectId objectId;  // the collider's GameObject
        uint64_t serial = 0;
        ObjectId body;  // the Rigidbody it is part of; none when static
        bool trigger = false;
        int layer = 0;
        ColliderShape shape;  // as built
        Vec3 scale{1, 1, 1};  // lossy scale as built
        std::unique_ptr<btCollisionShape> btShape;
        std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
        int child = -1;                             // solid part of a body: index in its compound
        uint64_t ancestry = 0;                      // hash of the parent chain, to notice re-parenting
        bool inLayout = false;                      // solid, and no dynamic body carries it (see TouchLayout)
        Vec3 pos{0, 0, 0};                          // pose last pushed: world for an own object,
        Quat rot{1, 0, 0, 0};                       //   relative to the body for a part
    };
    struct BodyRecord {
        ObjectId id;
        ObjectId objectId;
        uint64_t serial = 0;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btRigidBody> body;
        std::vector<uint64_t> parts;   // solid colliders, in compound child order
        std::vector<uint64_t> riders;  // triggers that move with the body
        Vec3 pos{0, 0, 0};             // transform pose when last synced
        Quat rot{1, 0, 0, 0};
        Vec3 preVelocity{0, 0, 0};  // before the current step
        int layer = 0;
        // Settings as applied to Bullet.
        float mass = -1, drag = -1, angularDrag = -1, dampingDt = 0, sleepThreshold = -1;
        bool useGravity = true, kinematic = false;
        std::array<bool, 6> freeze{};
        bool warnedMass = false;
        std::optional<Vec3> movePos;
        std::optional<Quat> moveRot;
    };
    struct JointRecord {
        ObjectId id;
        uint64_t serial = 0;
        ObjectId bodyA;
        ObjectId bodyB;  // none: the world
        ObjectId wantedB;
        Vec3 axisA{1, 0, 0};  // unit, in A's frame
        std::unique_ptr<btHingeConstraint> hinge;
        bool warned = false;
    };

    friend class RayQuery;
    friend class OverlapQuery;
    friend class TriggerProbe;

    /* registration helpers */
    void ForgetCollider(uint64_t serial);
    void ForgetBody(uint64_t serial);
    ColliderRecord* FindCollider(ObjectId id) const;
    BodyRecord* FindBodyRecord(ObjectId id) const;
    JointRecord* FindJoint(ObjectId id) const;
    ObjectId OwningBody(const Collider& c) const;
    // `layout` false: the collider is about to leave and never counts in the static layout meanwhile.
    void Attach(ColliderRecord& rec, Collider& c, ObjectId body, bool layout = true);
    void Detach(ColliderRecord& rec);
    void Rehome(ColliderRecord& rec, Collider& c, ObjectId body);
    void BuildShape(ColliderRecord& rec);
    void RebuildCompound(BodyRecord& b);
    void UpdateMass(BodyRecord& b);
    void ReaddBody(BodyRecord& b);
    void ReaddObject(ColliderRecord& rec);
    void RefreshAllPairs();
    void SetIds(btCollisionObject& o, ObjectId id, BulletKind kind) const;
    /// Bumps the static layout version when `rec` counts in the layout (solid, carried by no dynamic body).
    void TouchLayout(const ColliderRecord& rec) {
        if (rec.inLayout) ++staticVersion_;
    }

    /* sync helpers */
    void SyncBodySettings(BodyRecord& b, const Rigidbody& rb);
    void SyncBodyPose(BodyRecord& b, Rigidbody& rb);
    void SyncCollider(ColliderRecord& rec, Collider& c);
    void PosePart(const BodyRecord& b, const Collider& c, Vec3& pos, Quat& rot) const;
    void PoseOwn(const Collider& c, Vec3& pos, Quat& rot) const;
    void SyncJoints();
    void MakeJoint(JointRecord& j, HingeJoint& hj);
    void UnmakeJointsOf(ObjectId body);
    void WriteBack();
    void ScanContacts();

    /* lookups from Bullet objects */
    static ObjectId IdOf(const btCollisionObject& o);
    static BulletKind KindOf(const btCollisionObject& o);
    /// The collider behind a Bullet object (a compound's child `index` for a body), or nullptr.
    const ColliderRecord* ColliderAt(const btCollisionObject& o, int index) const;
    bool EntitySide(const btCollisionObject& o, ContactSide& side) const;
    Vec3 PreVelocity(const btCollisionObject& o) const;
    bool AcceptQuery(const ColliderRecord& rec, uint32_t layerMask, QueryTriggers triggers) const;

    // Declared in construction order; the destructor empties the world before these go.
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    SerialList<ColliderRecord> colliders_;  // in serial order: a stable order for everything done to them
    std::unordered_map<ObjectId, uint64_t> colliderSerials_;
    SerialList<BodyRecord> bodies_;
    std::unordered_map<ObjectId, uint64_t> bodySerials_;
    SerialList<JointRecord> joints_;
    std::unordered_map<ObjectId, uint64_t> jointSerials_;
    std::unordered_set<uint64_t> live_;
    std::array<uint32_t, 32> layerMasks_;  // bit b of entry a: layers a and b collide
    ContactTracker tracker_;
    // ScanContacts' scratch lists, kept from step to step.
    std::vector<ContactInfo> scanContacts_;
    std::vector<std::pair<uint64_t, uint64_t>> probeFound_;
    uint64_t nextSerial_ = 1;
    uint64_t steps_ = 0;
    uint64_t staticVersion_ = 0;
    float dt_ = 0.02f;
    bool autoSync_ = true;
};

}  // namespace engine
