/*
 * Turns a payment into pooled notes that fly to a target, plus a floating text. SplitMoney breaks
 * the amount into pieces, and each piece's denomination selects the template its note is made
 * from. The text does not depend on the notes: it appears with the full amount even when there is
 * no pool.
 */
#include "game/currency/UsedMoneySpawn.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/core/PoolManager.h"
#include "game/currency/CurrencyTypes.h"
#include "game/currency/UsedMoney.h"
#include "game/fx/FloatingText.h"

namespace game {

void UsedMoneySpawn::SpawnMoney(int money, const engine::Transform* transform) {
    if (transform == nullptr || money < 0) {
        engine::Log::Error("UsedMoneySpawn: nothing to fly " + std::to_string(money) + " into");
        return;
    }
    const engine::Vec3 target = transform->Position();
    if (PoolManager* pool = PoolManager::Instance()) {
        for (const MoneyPiece& piece : SplitMoney(money)) {
            const engine::GameObject* original =
                CachedTemplate(MoneyTemplatePath("usedMoney", piece.denomination));
            // Skips only this piece, since another denomination has its own template that may well
            // load.
            if (original == nullptr) continue;
            engine::GameObject* go = pool->CreatePool(original, nullptr);
            if (go == nullptr) continue;
            UsedMoney* note = go->GetComponent<UsedMoney>();
            if (note == nullptr) {
                engine::Log::Error("UsedMoneySpawn: template '" + original->Name() + "' has no UsedMoney");
                // No flight will bring this object back, so it goes back to the pool here.
                pool->RecycleObj(go);
                continue;
            }
            const engine::Vec3 start = target + engine::math::Up() * engine::Random::Range(20.0f, 25.0f) +
                                       engine::math::Right() * engine::Random::Range(5.0f, 8.0f);
            // A separate random delay for each note spreads the starts over a fifth of a second.
            note->Fly(start, target, engine::Random::Range(0.0f, 0.2f));
        }
    }
    FloatingText::Show("-$" + std::to_string(money), target + engine::Vec3(0, 1, 0), 1);
}

}  // namespace game
