#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

// One process-wide slot table. The game runs on one thread; no locking.
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
    size_t live = 0;
};

Registry& Reg() {
    static Registry r;
    return r;
}

}  // namespace

Object::Object() {
    Registry& r = Reg();
    uint32_t slot;
    if (!r.freeList.empty()) {
        slot = r.freeList.back();
        r.freeList.pop_back();
    } else {
        slot = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    r.slots[slot].object = this;
    id_ = {slot + 1, r.slots[slot].generation};
    ++r.live;
}

Object::~Object() {
    Registry& r = Reg();
    const uint32_t slot = id_.index - 1;
    r.slots[slot].object = nullptr;
    // Generation 0 is never handed out, so a default-constructed id never matches a slot.
    if (++r.slots[slot].generation == 0) r.slots[slot].generation = 1;
    r.freeList.push_back(slot);
    --r.live;
}

Object* Object::Find(ObjectId id) {
    if (id.index == 0) return nullptr;
    Registry& r = Reg();
    const uint32_t slot = id.index - 1;
    if (slot >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[slot];
    if (s.generation != id.generation || s.object == nullptr) return nullptr;
    return s.object;
}

size_t Object::LiveCount() {
    return Reg().live;
}

}  // namespace engine
