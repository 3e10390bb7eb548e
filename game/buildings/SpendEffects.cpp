/*
 * Passes each spending cue on to the spawner or text call that shows it. The two money calls need
 * a target object, whose transform they hand over, and do nothing when the target is null.
 */
#include "game/buildings/SpendEffects.h"

#include "engine/core/GameObject.h"
#include "game/currency/UsedDiamondSpawn.h"
#include "game/currency/UsedMoneySpawn.h"
#include "game/fx/FloatingText.h"

namespace game {

void SpendEffects::Coins(int amount, engine::GameObject* target) {
    if (target == nullptr) return;
    UsedMoneySpawn::SpawnMoney(amount, &target->transform());
}

void SpendEffects::Diamonds(int amount, engine::GameObject* target) {
    if (target == nullptr) return;
    UsedDiamondSpawn::SpawnMoney(amount, &target->transform());
}

void SpendEffects::Text(const std::string& text, engine::Vec3 worldPosition, int channel) {
    FloatingText::Show(text, worldPosition, channel);
}

}  // namespace game
