/*
 * Turns a diamond payment into pooled objects that fly to a target, plus a floating text. The
 * target position is read once, so diamonds already launched do not follow a transform that moves
 * later. Without a pool or template the flight is left out, but the text still appears.
 */
#include "game/currency/UsedDiamondSpawn.h"

#include <algorithm>
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/core/PoolManager.h"
#include "game/currency/CurrencyTypes.h"
#include "game/currency/UsedDiamond.h"
#include "game/fx/FloatingText.h"

namespace game {

void UsedDiamondSpawn::SpawnMoney(int money, const engine::Transform* transform) {
    if (transform == nullptr || money < 0) {
        engine::Log::Error("UsedDiamondSpawn: nothing to fly " + std::to_string(money) + " into");
        return;
    }
    const engine::Vec3 target = transform->Position();
    PoolManager* pool = PoolManager::Instance();
    const engine::GameObject* original = CachedTemplate(UseDiamondPath);
    if (pool != nullptr && original != nullptr) {
        // A payment of 200 launches 60 diamonds while the text still reads "-200"; 0 launches none
        // and shows "-0".
        const int count = std::min(money, MaxFlyingDiamonds);
        for (int i = 0; i < count; ++i) {
            engine::GameObject* go = pool->CreatePool(original, nullptr);
            if (go == nullptr) break;
            UsedDiamond* diamond = go->GetComponent<UsedDiamond>();
            if (diamond == nullptr) {
                engine::Log::Error("UsedDiamondSpawn: template '" + original->Name() +
                                   "' has no UsedDiamond");
                // Without the component nothing would fly this object back to the pool, so it is
                // returned here. The loop ends because the next pass would use the same template.
                pool->RecycleObj(go);
                break;
            }
            const engine::Vec3 start = target + engine::math::Up() * engine::Random::Range(20.0f, 25.0f) +
                                       engine::math::Right() * engine::Random::Range(5.0f, 8.0f);
            diamond->Fly(start, target);
        }
    }
    FloatingText::Show("-" + std::to_string(money), target + engine::Vec3(0, 1, 0), 1);
}

}  // namespace game
