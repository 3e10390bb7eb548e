#include "game/vehicles/TriggerCounter.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

bool TriggerCounter::Counts(const engine::Collider& other) const {
    if (tagFilter.empty()) return true;
    // The tag of the body when the collider is part of one (a truck's wheel collider counts as the truck).
    if (const engine::Rigidbody* body = other.attachedRigidbody()) {
        if (body->CompareTag(tagFilter)) return true;
    }
    return other.CompareTag(tagFilter);
}

void TriggerCounter::OnTriggerEnter(engine::Collider& other) {
    if (Counts(other)) ++enters;
}

void TriggerCounter::OnTriggerExit(engine::Collider& other) {
    if (Counts(other)) ++exits;
}

}  // namespace game
