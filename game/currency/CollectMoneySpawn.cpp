/*
 * Turns an amount into runner notes lying around an anchor. SplitMoney decides the pieces,
 * CachedTemplate finds the template for each, and the pool supplies an object parented to the
 * anchor, which then gets its worth and pose. A piece that fails is skipped and the rest go on, so
 * the returned list can hold fewer notes than the split.
 */
#include "game/currency/CollectMoneySpawn.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/core/PoolManager.h"
#include "game/currency/CollectMoney.h"
#include "game/currency/CurrencyTypes.h"

namespace game {

void CollectMoneySpawn::SpawnMoney(int money, engine::Transform* transform) {
    SpawnMoney2(money, transform);
}

std::vector<engine::Ref<CollectMoney>> CollectMoneySpawn::SpawnMoney2(int money,
                                                                      engine::Transform* transform) {
    std::vector<engine::Ref<CollectMoney>> created;
    if (transform == nullptr || money < 0) {
        engine::Log::Error("CollectMoneySpawn: nothing to lay out " + std::to_string(money) + " under");
        return created;
    }
    PoolManager* pool = PoolManager::Instance();
    if (pool == nullptr) return created;
    engine::GameObject* anchor = &transform->gameObject();
    const engine::Vec3 origin = transform->Position();
    // Zero passes the check above but splits into no pieces, so it gives an empty list without an
    // error. 230 gives two 100 notes and three 10 notes.
    for (const MoneyPiece& piece : SplitMoney(money)) {
        const engine::GameObject* original =
            CachedTemplate(MoneyTemplatePath("collectMoney", piece.denomination));
        if (original == nullptr) continue;
        engine::GameObject* go = pool->CreatePool(original, anchor);
        if (go == nullptr) continue;
        CollectMoney* note = go->GetComponent<CollectMoney>();
        if (note == nullptr) {
            engine::Log::Error("CollectMoneySpawn: template '" + original->Name() + "' has no CollectMoney");
            // The object came from the pool, so it goes back there instead of being destroyed.
            pool->RecycleObj(go);
            continue;
        }
        // The value can exceed the denomination: 400000 becomes thirty 10000 notes, ten worth
        // 13334 and twenty worth 13333.
        note->money = piece.value;
        const engine::Vec3 offset(engine::Random::Range(-2.0f, 2.0f), 0, engine::Random::Range(-2.0f, 2.0f));
        go->transform().SetPositionAndRotation(
            origin + offset, engine::math::Euler({0, engine::Random::Range(0.0f, 360.0f), 0}));
        created.emplace_back(note);
    }
    return created;
}

}  // namespace game
