#include "game/core/BuffManager.h"

namespace game {

void BuffManager::SetWorkBoost() {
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

}  // namespace game
