/*
 * Builds a loose tower of diamond pickups at a sale point and shares the amount out among them.
 * Each pickup is instantiated from one template, given its share and placed half a unit above the
 * one before. A missing or unusable template ends the loop, and the pickups made so far are still
 * returned.
 */
#include "game/currency/DiamondSpawn.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/core/TansyUtils.h"
#include "game/currency/CollectDiamond.h"

namespace game {

std::vector<engine::Ref<CollectDiamond>> DiamondSpawn::SpawnDiamond(const engine::Transform* transform,
                                                                    int diamond) {
    std::vector<engine::Ref<CollectDiamond>> created;
    if (transform == nullptr || diamond < 0) {
        engine::Log::Error("DiamondSpawn: nothing to stack " + std::to_string(diamond) + " at");
        return created;
    }
    const engine::Vec3 anchor = transform->Position();
    // With 0 diamonds count is 0 and the loop never runs, so the divisions by count inside it
    // cannot divide by zero. 45 diamonds make 20 pickups: five worth 3 and fifteen worth 2.
    const int count = std::min(diamond, MaxStacked);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = TansyUtils::InstantiateTemplate(DiamondPath);
        if (go == nullptr) {
            engine::Log::Error(std::string("DiamondSpawn: no diamond template at '") + DiamondPath + "'");
            // All pickups share this template, so another try would most likely fail the same way
            // and log the same error again.
            break;
        }
        CollectDiamond* pickup = go->GetComponent<CollectDiamond>();
        if (pickup == nullptr) {
            engine::Log::Error("DiamondSpawn: the diamond template has no CollectDiamond");
            if (engine::Runtime* rt = engine::Runtime::Current()) rt->Destroy(go);
            break;
        }
        // The amount is shared out so that a huge sale still pays in full: the first ones carry the rest.
        pickup->diamond = diamond / count + (i < diamond % count ? 1 : 0);
        // The sideways step is drawn anew for each pickup, while the height follows the index: the
        // twentieth sits 9.5 units above the anchor.
        const engine::Vec3 offset(static_cast<float>(TansyUtils::RandomInt(-1, 0)),
                                  0.5f * static_cast<float>(i),
                                  static_cast<float>(TansyUtils::RandomInt(-1, 0)));
        go->transform().SetPosition(anchor + offset);
        created.emplace_back(pickup);
    }
    return created;
}

}  // namespace game
