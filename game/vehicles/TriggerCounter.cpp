/*
 * Tallies trigger enters and exits in two counters that share one tag test; nothing here sets them
 * back to zero.
 */
#include "game/vehicles/TriggerCounter.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"

namespace game {

bool TriggerCounter::Counts(const engine::Collider& other) const {
    return tagFilter.empty() || other.CompareTagInBody(tagFilter);
}

void TriggerCounter::OnTriggerEnter(engine::Collider& other) {
    if (Counts(other)) ++enters;
}

void TriggerCounter::OnTriggerExit(engine::Collider& other) {
    // The filter is read at each event, so changing it between an enter and its exit leaves the
    // counters unequal.
    if (Counts(other)) ++exits;
}

void TriggerCounter::Reflect(engine::TypeBuilder<TriggerCounter>& type) {
    type.Field("tagFilter", &TriggerCounter::tagFilter)
        .Field("enters", &TriggerCounter::enters)
        .Field("exits", &TriggerCounter::exits);
}

}  // namespace game
