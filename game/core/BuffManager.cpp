/*
 * Switches three independent boosts, each through an on/off pair that stores the flag and then
 * raises that boost's event. No timer runs here, so a boost stays on until its off method is
 * called.
 */
#include "game/core/BuffManager.h"
#include "engine/core/Reflect.h"

namespace game {

void BuffManager::SetWorkBoost() {
    // Stored first so that a listener reading the flag during the event sees the new state.
    IsWorkBoost = true;
    OnBoostBuffChange.Raise(true);
}

void BuffManager::WorkingBoostEnd() {
    IsWorkBoost = false;
    OnBoostBuffChange.Raise(false);
}

void BuffManager::SetRainingBuffOn() {
    IsRainBuff = true;
    OnRainBuffChange.Raise(true);
}

void BuffManager::SetRainingBuffOff() {
    IsRainBuff = false;
    OnRainBuffChange.Raise(false);
}

void BuffManager::SetRacingBoostOn() {
    IsRacingBoost = true;
    OnRacingBoostChange.Raise(true);
}

void BuffManager::SetRacingBoostOff() {
    IsRacingBoost = false;
    OnRacingBoostChange.Raise(false);
}

// Only the flags are registered; writing one directly bypasses the methods above, so no event is
// raised.
void BuffManager::Reflect(engine::TypeBuilder<BuffManager>& type) {
    type.Field("IsWorkBoost", &BuffManager::IsWorkBoost)
        .Field("IsRainBuff", &BuffManager::IsRainBuff)
        .Field("IsRacingBoost", &BuffManager::IsRacingBoost);
}

}  // namespace game
