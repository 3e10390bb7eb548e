/*
 * Turns each step's overlaps and contact points into enter, stay and exit callbacks. A scan runs
 * from BeginScan through the Add calls to EndScan, which compares what it found with the pair
 * tables and buffers events; sides that leave the world buffer their exits separately. Deliver
 * merges both buffers, sorts them and calls the receivers, checking the tables and the world again
 * before each call because a callback can change both. Pairs hold serials and object ids, so
 * something destroyed meanwhile is looked up and missed, not dereferenced.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <tuple>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

/* PAIR TABLE */

ContactTracker::Pair& ContactTracker::PairTable::Insert(const PairKey& key, Pair pair) {
    // The key goes under both serials so that EndPairsOf can find the pair from either side.
    // EndScanTable inserts only keys it did not find, which keeps each key once per list.
    bySerial[key.a].push_back(key);
    bySerial[key.b].push_back(key);
    return pairs.insert_or_assign(key, std::move(pair)).first->second;
}

void ContactTracker::PairTable::Erase(const PairKey& key) {
    if (pairs.erase(key) == 0) return;
    for (uint64_t s : {key.a, key.b}) {
        auto it = bySerial.find(s);
        if (it == bySerial.end()) continue;
        std::erase(it->second, key);
        // An empty list must go: WantsSnapshot takes a serial's presence in this index to mean
        // that it still has pairs.
        if (it->second.empty()) bySerial.erase(it);
    }
}

/* SCAN */

void ContactTracker::BeginScan() {
    scannedTriggers_.clear();
    scannedCollisions_.clear();
    scanContacts_.clear();
}

void ContactTracker::AddTriggerOverlap(const ContactSide& a, const ContactSide& b) {
    if (a.serial == b.serial) return;
    // The lower serial becomes side a, so overlaps reported as (7, 3) and (3, 7) both get the key
    // {3, 7}.
    const bool swap = b.serial < a.serial;
    Scanned& s = scannedTriggers_.emplace_back();
    s.key = {swap ? b.serial : a.serial, swap ? a.serial : b.serial};
    s.order = static_cast<uint32_t>(scannedTriggers_.size());
    s.a = swap ? b : a;
    s.b = swap ? a : b;
}

void ContactTracker::AddCollisionContact(ContactSide a, ContactSide b, float minSeparation,
                                         Vec3 relativeVelocity, const std::vector<ContactInfo>& contacts) {
    if (a.serial == b.serial) return;
    const bool swap = b.serial < a.serial;
    if (swap) {
        // The velocity is b's minus a's and a normal points from b to a, so exchanging the sides
        // negates both.
        std::swap(a, b);
        relativeVelocity = -relativeVelocity;
    }
    Scanned& s = scannedCollisions_.emplace_back();
    s.key = {a.serial, b.serial};
    s.order = static_cast<uint32_t>(scannedCollisions_.size());
    s.a = a;
    s.b = b;
    s.minSeparation = minSeparation;
    s.relativeVelocity = relativeVelocity;
    // All calls share one point array and keep a range in it: calls with 2 and then 3 points get
    // [0, 2) and [2, 5). An index stays valid when the array grows; a pointer would not.
    s.firstContact = static_cast<uint32_t>(scanContacts_.size());
    s.contactCount = static_cast<uint32_t>(contacts.size());
    for (ContactInfo c : contacts) {
        if (swap) {
            c.normal = -c.normal;
            std::swap(c.colliderA, c.colliderB);
        }
        scanContacts_.push_back(c);
    }
}

void ContactTracker::EndScan() {
    // The buffer holds one scan's events, so a scan has to be delivered before the next one ends.
    stepEvents_.clear();
    EndScanTable(triggers_, scannedTriggers_, false);
    EndScanTable(collisions_, scannedCollisions_, true);
}

// Sorting brings the calls for one pair together. Each group then marks a known pair as seen or
// starts a new one, and pairs left unseen end. A known trigger pair emits a stay at every scan,
// while a known collision only refreshes its data.
void ContactTracker::EndScanTable(PairTable& table, std::vector<Scanned>& scanned, bool collision) {
    const auto emit = [this, collision](Phase phase, const PairKey& key, const Pair& p) {
        CollisionData data = p.data;
        if (phase == Phase::Exit) data.contacts.clear();
        // One event for each side, receiver first. The data stays in side a's view for both, and
        // Call turns it round for side b.
        stepEvents_.push_back({phase, collision, key, false, p.a, p.b, data, 0});
        stepEvents_.push_back({phase, collision, key, true, p.b, p.a, std::move(data), 0});
    };
    // The points of calls [first, last) of one pair, in the order of the calls.
    const auto gather = [this, &scanned](std::vector<ContactInfo>& out, size_t first, size_t last) {
        out.clear();
        for (size_t k = first; k < last; ++k) {
            const auto begin = scanContacts_.begin() + scanned[k].firstContact;
            out.insert(out.end(), begin, begin + scanned[k].contactCount);
        }
    };
    // std::sort may reorder equals, so the call number is part of the comparison; the first entry
    // of a group is then the pair's first call.
    std::sort(scanned.begin(), scanned.end(), [](const Scanned& x, const Scanned& y) {
        return std::tie(x.key, x.order) < std::tie(y.key, y.order);
    });
    for (auto& [key, pair] : table.pairs)
        pair.seen = false;
    for (size_t first = 0; first < scanned.size();) {
        const PairKey key = scanned[first].key;
        size_t last = first + 1;
        // Several calls for one pair: a trigger pair is its first; for a collision, the deepest manifold
        // decides which colliders touched (the first of equals), and the points add up.
        size_t best = first;
        for (; last < scanned.size() && scanned[last].key == key; ++last) {
            // Separations 0.01, -0.02, -0.02 choose the second call. Trigger calls all leave the
            // separation at 0, so their first one stays.
            if (scanned[last].minSeparation < scanned[best].minSeparation) best = last;
        }
        const Scanned& s = scanned[best];
        auto it = table.pairs.find(key);
        if (it != table.pairs.end()) {
            it->second.seen = true;
            if (collision) {
                // The stored sides keep the colliders of the first touch and their announced
                // flags; a later exit reports the velocity of the last scan that saw the pair.
                it->second.data.relativeVelocity = s.relativeVelocity;
                gather(it->second.data.contacts, first, last);
            } else {
                emit(Phase::Stay, key, it->second);
            }
            first = last;
            continue;
        }
        // Bullet keeps points a little apart from the surface; a collision begins when the shapes touch and
        // lasts while any point is left, so a resting body does not flicker.
        if (collision && s.minSeparation > 0) {
            // A new pair 0.01 apart is not stored and is tried afresh at the next scan; a pair
            // already in the table stays at that same distance.
            first = last;
            continue;
        }
        Pair p{s.a, s.b, {s.relativeVelocity, {}}, true};
        if (collision) gather(p.data.contacts, first, last);
        // No callback has run yet. DeliverOne sets each flag at that side's enter, and only
        // flagged sides get an exit.
        p.a.announced = p.b.announced = false;
        emit(Phase::Enter, key, table.Insert(key, std::move(p)));
        first = last;
    }
    for (auto it = table.pairs.begin(); it != table.pairs.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        // Copied because Erase still reads the key after the node holding it is gone. The iterator
        // moves on first, since erasing a map node invalidates only iterators to that node.
        const PairKey key = it->first;
        emit(Phase::Exit, key, it->second);
        ++it;
        table.Erase(key);
    }
}

/* WORLD CHANGES */

void ContactTracker::OnColliderLeft(uint64_t serial) {
    EndPairsOf(triggers_, serial, false);
}

void ContactTracker::OnEntityLeft(uint64_t serial) {
    EndPairsOf(collisions_, serial, true);
}

void ContactTracker::EndPairsOf(PairTable& table, uint64_t serial, bool collision) {
    auto found = table.bySerial.find(serial);
    if (found == table.bySerial.end()) return;
    const std::vector<PairKey> keys = found->second;  // Erase edits the index
    for (const PairKey& key : keys) {
        auto it = table.pairs.find(key);
        if (it == table.pairs.end()) continue;
        const Pair& p = it->second;
        const bool leftIsA = p.a.serial == serial;
        const ContactSide& survivor = leftIsA ? p.b : p.a;
        // The side that left gets no exit, and the one that stays gets it only if it had its
        // enter. The event waits in pendingExits_, which a new scan does not clear.
        if (survivor.announced) {
            CollisionData data{p.data.relativeVelocity, {}};
            pendingExits_.push_back(
                {Phase::Exit, collision, key, leftIsA, survivor, leftIsA ? p.a : p.b, data, 0});
        }
        table.Erase(key);
    }
}

void ContactTracker::Bury(ObjectId id, ColliderSnapshot snapshot) {
    // The stamp tells Deliver when a snapshot may go: one taken before round 5 carries 4 and is
    // dropped when that round ends, one taken during it carries 5 and lasts into the next.
    snapshot.round = round_;
    graveyard_.insert_or_assign(id, std::move(snapshot));
}

/* DELIVERY */

void ContactTracker::Deliver() {
    ++round_;
    // The spare list's storage, so a steady delivery allocates nothing; a delivery nested in a callback
    // finds the spare taken and makes its own.
    std::vector<Event> events = std::move(spareEvents_);
    spareEvents_.clear();
    events.clear();
    events.insert(events.end(), std::make_move_iterator(pendingExits_.begin()),
                  std::make_move_iterator(pendingExits_.end()));
    pendingExits_.clear();
    events.insert(events.end(), std::make_move_iterator(stepEvents_.begin()),
                  std::make_move_iterator(stepEvents_.end()));
    stepEvents_.clear();
    for (size_t i = 0; i < events.size(); ++i)
        events[i].order = static_cast<uint32_t>(i);
    // Phases compare in the order exit, enter, stay, so every exit in this list comes before the
    // first enter. Within a phase triggers precede collisions, then pairs go by serial, side a
    // before side b.
    std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        return std::tie(x.phase, x.collision, x.key, x.sideB, x.order) <
               std::tie(y.phase, y.collision, y.key, y.sideB, y.order);
    });
    delivering_ = true;
    for (const Event& e : events)
        DeliverOne(e);
    delivering_ = false;
    events.clear();
    // A nested delivery may have put its own list back meanwhile; the larger storage is kept.
    if (events.capacity() > spareEvents_.capacity()) spareEvents_ = std::move(events);
    // Snapshots taken before this round were for its exits; later ones may still be needed by the next.
    std::erase_if(graveyard_, [this](const auto& kv) { return kv.second.round < round_; });
}

void ContactTracker::DeliverOne(const Event& e) {
    // An exit's pair was erased when the event was made, so it works from the sides copied at that
    // moment.
    if (e.phase == Phase::Exit) {
        if (e.me.announced && world_.IsLive(e.me.serial)) Call(e, e.me, e.other, e.data);
        return;
    }
    PairTable& table = e.collision ? collisions_ : triggers_;
    auto it = table.pairs.find(e.key);
    if (it == table.pairs.end()) return;  // ended by an earlier callback
    // This is the table's side, not the event's copy, so a flag set here is seen by later events
    // and by EndPairsOf.
    ContactSide& me = e.sideB ? it->second.b : it->second.a;
    if (!world_.IsLive(me.serial)) return;
    if (e.phase == Phase::Enter) {
        // Set before the call: if the callback removes the other side, this one still gets its
        // exit. If side a's callback ends the pair before side b has entered, side b gets neither
        // enter nor exit.
        me.announced = true;
    } else if (!me.announced) {
        return;
    }
    // Copies: the call may end the pair and erase it.
    const ContactSide mine = me;
    const ContactSide other = e.sideB ? it->second.a : it->second.b;
    const CollisionData data = it->second.data;
    Call(e, mine, other, data);
}

void ContactTracker::Call(const Event& e, const ContactSide& me, const ContactSide& other,
                          const CollisionData& data) {
    // A callback that delivers again reaches this method one level deeper and fills another list,
    // leaving the one being looped over untouched.
    if (recipients_.size() <= callDepth_) recipients_.emplace_back();
    std::vector<ObjectId>& targets = recipients_[callDepth_];
    targets.clear();
    world_.Recipients(me, e.collision, targets);
    ++callDepth_;
    // Restores the depth on every way out, the early returns below and an exception from a
    // callback included.
    struct Leave {
        size_t& depth;
        ~Leave() { --depth; }
    } leave{callDepth_};
    Collision collision;
    // Built once for all receivers, from their side's view. With a stored velocity of (0, -3, 0),
    // receivers on side b see (0, 3, 0), flipped normals and the two colliders of each point
    // exchanged.
    if (e.collision) {
        collision.collider = Ref<Collider>::FromId(other.collider);
        collision.rigidbody = other.isBody ? Ref<Rigidbody>::FromId(other.entity) : Ref<Rigidbody>();
        collision.gameObject = Ref<GameObject>::FromId(other.object);
        // Stored as side b relative to side a.
        collision.relativeVelocity = e.sideB ? -data.relativeVelocity : data.relativeVelocity;
        for (const ContactInfo& c : data.contacts) {
            ContactPoint p;
            p.point = c.point;
            p.normal = e.sideB ? -c.normal : c.normal;
            p.separation = c.separation;
            p.thisCollider = Ref<Collider>::FromId(e.sideB ? c.colliderB : c.colliderA);
            p.otherCollider = Ref<Collider>::FromId(e.sideB ? c.colliderA : c.colliderB);
            collision.contacts.push_back(p);
        }
    }
    std::unique_ptr<GameObject> standIn;
    for (ObjectId id : targets) {
        if (!world_.IsLive(me.serial)) return;  // an earlier call took the receiver out of the world
        // Receivers are held as ids and looked up just before their turn, so one destroyed by an
        // earlier call is skipped and the rest still get theirs.
        auto* comp = dynamic_cast<Component*>(Object::Find(id));
        if (comp == nullptr || comp->IsDestroying() || !comp->HasAwoken()) continue;
        if (e.collision) {
            if (e.phase == Phase::Enter) {
                comp->OnCollisionEnter(collision);
            } else {
                // Only exits get here, as EndScanTable emits no stay for collisions.
                comp->OnCollisionExit(collision);
            }
            continue;
        }
        Collider* o = OtherCollider(other.collider, standIn);
        if (o == nullptr) return;
        switch (e.phase) {
            case Phase::Enter:
                comp->OnTriggerEnter(*o);
                break;
            case Phase::Stay:
                comp->OnTriggerStay(*o);
                break;
            case Phase::Exit:
                comp->OnTriggerExit(*o);
                break;
        }
    }
}

Collider* ContactTracker::OtherCollider(ObjectId id, std::unique_ptr<GameObject>& standIn) const {
    if (auto* c = dynamic_cast<Collider*>(Object::Find(id))) return c;
    if (!standIn) {
        auto it = graveyard_.find(id);
        if (it == graveyard_.end()) return nullptr;
        standIn = MakeStandIn(it->second);
    }
    // The collider may sit on the returned object or, when a body was copied too, on its child, so
    // the search includes children.
    return standIn ? standIn->GetComponentInChildren<Collider>(true) : nullptr;
}

std::unique_ptr<GameObject> ContactTracker::MakeStandIn(const ColliderSnapshot& s) const {
    Runtime* rt = Runtime::Current();
    if (rt == nullptr) return nullptr;
    // Detached: it never wakes, never enters the world, and goes when the call returns.
    std::unique_ptr<GameObject> go = rt->CreateDetached(s.name);
    go->SetTag(s.tag);
    go->SetLayer(s.layer);
    go->transform().SetLocalPosition(s.position);
    go->transform().SetLocalRotation(s.rotation);
    go->transform().SetLocalScale(s.scale);
    Collider* c = nullptr;
    switch (s.shape.kind) {
        case ColliderShapeKind::Box: {
            auto* box = go->AddComponent<BoxCollider>();
            box->size = s.shape.size;
            c = box;
            break;
        }
        case ColliderShapeKind::Sphere: {
            auto* sphere = go->AddComponent<SphereCollider>();
            sphere->radius = s.shape.radius;
            c = sphere;
            break;
        }
        case ColliderShapeKind::Capsule: {
            auto* capsule = go->AddComponent<CapsuleCollider>();
            capsule->radius = s.shape.radius;
            capsule->height = s.shape.height;
            capsule->direction = s.shape.direction;
            c = capsule;
            break;
        }
    }
    c->center = s.shape.center;
    c->isTrigger = s.isTrigger;
    // With this mark OnEnable returns before registering the copy with the world.
    c->MarkStandIn();
    // A collider that had a body is placed under a second object with a Rigidbody, so that
    // attachedRigidbody(), which walks the parents of an unregistered collider, finds one. The
    // returned parent then owns both objects.
    if (!s.hasBody) return go;
    std::unique_ptr<GameObject> body = rt->CreateDetached(s.bodyName);
    body->SetTag(s.bodyTag);
    body->SetLayer(s.bodyLayer);
    body->AddComponent<Rigidbody>();
    body->AdoptChild(std::move(go));
    return body;
}

}  // namespace engine
