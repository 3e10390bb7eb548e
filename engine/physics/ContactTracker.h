#pragma once
// Private to engine/physics. The trigger and collision pairs of a physics world, keyed by registration
// serials (never pointers), turned into enter / stay / exit callbacks: after each step the world scans what
// overlaps and touches, the tracker compares it with the pairs it has, and delivers the differences (see
// PhysicsSystem.h for the rules and the order).
//
// A serial is a number the world gives each collider and body when it enters the world and never reuses; a
// side of a pair is "live" while the world still has that serial. Callbacks run only after every table has
// been read: events are buffered, and each one checks its pair and its receiver again before each call.

#include <compare>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/ObjectId.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class GameObject;
class PhysicsWorld;

/// One side of a pair.
struct ContactSide {
    ObjectId entity;  // trigger pairs: the collider; collision pairs: the Rigidbody, or the static collider
    uint64_t serial = 0;     // the entity's serial
    ObjectId collider;       // the collider that overlaps (for a body: the one that touched first)
    ObjectId object;         // collision pairs: the body's object, or the static collider's object
    bool isBody = false;     // collision pairs: the entity is a Rigidbody
    bool announced = false;  // this side has had its enter callbacks
};

/// A pair by the serials of its sides, lower first.
struct PairKey {
    uint64_t a = 0;
    uint64_t b = 0;
    auto operator<=>(const PairKey&) const = default;
};

/// One contact point of a collision pair, as seen from side a.
struct ContactInfo {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};  // from side b towards side a
    float separation = 0;
    ObjectId colliderA;
    ObjectId colliderB;
};

/// A collider as it was when it left the world: what a stand-in for it is made from once it is destroyed.
struct ColliderSnapshot {
    std::string name;
    std::string tag;
    int layer = 0;
    ColliderShape shape;
    bool isTrigger = false;
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    bool hasBody = false;  // it was (or would be) part of a body: the stand-in gets one too
    std::string bodyName;
    std::string bodyTag;
    int bodyLayer = 0;
    uint64_t round = 0;  // delivery round in which it was taken
};

class ContactTracker {
  public:
    explicit ContactTracker(PhysicsWorld& world) : world_(world) {}

    /* SCAN (after a step, before Deliver) */
    void BeginScan();
    /// The colliders of `a` and `b` overlap, at least one of them a trigger.
    void AddTriggerOverlap(const ContactSide& a, const ContactSide& b);
    /// Two entities have contact points; `relativeVelocity` is b's velocity minus a's, `contacts` seen from
    /// a. Several calls for one pair add up.
    void AddCollisionContact(ContactSide a, ContactSide b, float minSeparation, Vec3 relativeVelocity,
                             const std::vector<ContactInfo>& contacts);
    /// Compares the scan with the known pairs and buffers the events of this step.
    void EndScan();

    /* WORLD CHANGES */
    /// A collider left the world: its trigger pairs end, their live sides get an exit at the next delivery.
    void OnColliderLeft(uint64_t serial);
    /// A body or a static collider stopped being a collision side: its collision pairs end likewise.
    void OnEntityLeft(uint64_t serial);
    /// True when a collider leaving the world may yet be named to a callback: it has trigger pairs, or
    /// callbacks are running. Only then is its snapshot worth keeping.
    bool WantsSnapshot(uint64_t serial) const { return delivering_ || triggers_.bySerial.count(serial) != 0; }
    /// Keeps what a stand-in for collider `id` needs, should it be destroyed before its last callback.
    void Bury(ObjectId id, ColliderSnapshot snapshot);

    /* DELIVERY */
    /// Runs the buffered callbacks in order (see PhysicsSystem.h).
    void Deliver();

    size_t TriggerPairCount() const { return triggers_.pairs.size(); }
    size_t CollisionPairCount() const { return collisions_.pairs.size(); }

  private:
    enum class Phase : uint8_t { Exit, Enter, Stay };

    struct CollisionData {
        Vec3 relativeVelocity{0, 0, 0};
        std::vector<ContactInfo> contacts;
    };
    struct Pair {
        ContactSide a, b;
        CollisionData data;
        bool seen = false;
    };
    struct PairTable {
        std::map<PairKey, Pair> pairs;
        std::unordered_map<uint64_t, std::vector<PairKey>> bySerial;
        Pair& Insert(const PairKey& key, Pair pair);
        void Erase(const PairKey& key);
    };
    // One call of AddTriggerOverlap or AddCollisionContact; EndScan sorts them by pair, then by call.
    struct Scanned {
        PairKey key;
        uint32_t order = 0;
        ContactSide a, b;
        float minSeparation = 0;
        Vec3 relativeVelocity{0, 0, 0};
        uint32_t firstContact = 0;  // in scanContacts_
        uint32_t contactCount = 0;
    };
    struct Event {
        Phase phase = Phase::Exit;
        bool collision = false;
        PairKey key;
        bool sideB = false;  // the receiver is side b of the pair
        ContactSide me;      // exits: the receiver and the other side as they were when the pair ended
        ContactSide other;
        CollisionData data;  // collisions, as seen from side a
        uint32_t order = 0;  // Deliver's tie-break: events that sort equal keep the order they came in
    };

    void EndScanTable(PairTable& table, std::vector<Scanned>& scanned, bool collision);
    void EndPairsOf(PairTable& table, uint64_t serial, bool collision);
    void DeliverOne(const Event& e);
    void Call(const Event& e, const ContactSide& me, const ContactSide& other, const CollisionData& data);
    Collider* OtherCollider(ObjectId id, std::unique_ptr<GameObject>& standIn) const;
    std::unique_ptr<GameObject> MakeStandIn(const ColliderSnapshot& s) const;

    PhysicsWorld& world_;
    PairTable triggers_;
    PairTable collisions_;
    // The scan's tables are kept from step to step (cleared, never rebuilt), so a steady step allocates
    // nothing for them.
    std::vector<Scanned> scannedTriggers_;
    std::vector<Scanned> scannedCollisions_;
    std::vector<ContactInfo> scanContacts_;  // the points of scannedCollisions_, as seen from side a
    std::vector<Event> stepEvents_;          // from the last scan
    std::vector<Event> pendingExits_;        // from sides that left since the last delivery
    std::vector<Event> spareEvents_;         // Deliver's list, kept for the next delivery
    std::unordered_map<ObjectId, ColliderSnapshot> graveyard_;
    uint64_t round_ = 0;
    bool delivering_ = false;
    // Each Call's receivers, one list per nesting depth (a callback may step the world's callbacks again):
    // kept from call to call, so delivering a trigger's stay every step allocates nothing. A deque, so a
    // deeper call's new list never moves a shallower one's.
    std::deque<std::vector<ObjectId>> recipients_;
    size_t callDepth_ = 0;
};

}  // namespace engine
