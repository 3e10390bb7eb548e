#include "game/vehicles/TriggerCounter.h"

#include "engine/physics/Collider.h"

namespace game {

bool TriggerCounter::Counts(const engine::Collider& other) const {
    return tagFilter.empty() || other.CompareTagInBody(tagFilter);
}

void TriggerCounter::OnTriggerEnter(engine::Collider& other) {
    if (Counts(other)) ++enters;
}

void TriggerCounter::OnTriggerExit(engine::Collider& other) {
    if (Counts(other)) ++exits;
}

}  // namespace game
