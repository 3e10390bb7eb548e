/*
 * Drops money pickups around a point and shows amounts as floating text. Scatter does the spawning
 * for both SpawnMoney overloads and for SpawnMoney2; the callers check the input first. SpawnMoney
 * adds a floating amount, SpawnMoney2 returns the pickups without any text, and PriceShow shows
 * text without spawning anything.
 */
#include "game/currency/MoneySpawn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/core/TansyUtils.h"
#include "game/currency/CurrencyTypes.h"
#include "game/currency/Money.h"
#include "game/fx/FloatingText.h"

namespace game {

namespace {
// Channel numbers handed to FloatingText::Show, one for each kind of amount shown here.
constexpr int NormalChannel = 0;
constexpr int PriceChannel = 2;
constexpr int SpecialChannel = 10;
}  // namespace

std::vector<engine::Ref<Money>> MoneySpawn::Scatter(int money, const engine::Vec3& anchor) {
    std::vector<engine::Ref<Money>> created;
    // Nothing comes out of the split for 0 or less, so the list is then empty. A piece whose
    // template fails is skipped, since the other denominations use templates of their own.
    for (const MoneyPiece& piece : SplitMoney(money)) {
        const std::string path = MoneyTemplatePath("money", piece.denomination);
        engine::GameObject* go = TansyUtils::InstantiateTemplate(path);
        if (go == nullptr) {
            engine::Log::Error("MoneySpawn: no money template at '" + path + "'");
            continue;
        }
        Money* pickup = go->GetComponent<Money>();
        if (pickup == nullptr) {
            engine::Log::Error("MoneySpawn: template '" + path + "' has no Money");
            if (engine::Runtime* rt = engine::Runtime::Current()) rt->Destroy(go);
            continue;
        }
        pickup->money = piece.value;
        // The height falls between 2 and 8 units above the anchor, so the pieces start spread out
        // in the air and drop onto the heap.
        const engine::Vec3 offset(engine::Random::Range(-1.0f, 1.0f), 2 + engine::Random::Range(0.0f, 6.0f),
                                  engine::Random::Range(-1.0f, 1.0f));
        go->transform().SetPositionAndRotation(anchor + offset, engine::Quat(1, 0, 0, 0));
        // The home is the anchor and not the random drop point, so all pieces of one heap share
        // it. Without this call Money::FixedUpdate returns early and would not bring back a piece
        // that sank or was flung away.
        pickup->SetHome(anchor);
        created.emplace_back(pickup);
    }
    return created;
}

void MoneySpawn::SpawnMoney(int money, const engine::Transform* transform, bool isSpeicalMoney) {
    if (transform == nullptr) {
        engine::Log::Error("MoneySpawn.SpawnMoney: no transform to spawn " + std::to_string(money) + " at");
        return;
    }
    // Only the position is read, so the pickups are neither parented to the transform nor follow
    // it.
    SpawnMoney(money, transform->Position(), isSpeicalMoney);
}

void MoneySpawn::SpawnMoney(int money, const engine::Vec3& position, bool isSpeicalMoney) {
    // Zero is let through: it makes no pickups but still shows "$0".
    if (money < 0) {
        engine::Log::Error("MoneySpawn.SpawnMoney: negative amount " + std::to_string(money));
        return;
    }
    Scatter(money, position);
    // Shows the amount asked for, whatever number of pieces it was split into.
    FloatingText::Show("$" + std::to_string(money), position + engine::Vec3(0, 1, 0),
                       isSpeicalMoney ? SpecialChannel : NormalChannel);
}

// For callers that need the pickups themselves, for example to listen to OnHit. Bad input gives an
// empty list, the same result as an amount of 0.
std::vector<engine::Ref<Money>> MoneySpawn::SpawnMoney2(int money, const engine::Transform* transform) {
    if (transform == nullptr) {
        engine::Log::Error("MoneySpawn.SpawnMoney2: no transform to spawn " + std::to_string(money) + " at");
        return {};
    }
    if (money < 0) {
        engine::Log::Error("MoneySpawn.SpawnMoney2: negative amount " + std::to_string(money));
        return {};
    }
    return Scatter(money, transform->Position());
}

void MoneySpawn::PriceShow(int money, const engine::Transform* transform) {
    if (transform == nullptr) {
        engine::Log::Error("MoneySpawn.PriceShow: no transform");
        return;
    }
    // The amount is only printed here, so unlike in the spawning calls its sign is not checked.
    FloatingText::Show("$" + std::to_string(money), transform->Position() + engine::Vec3(0, 1, 0),
                       PriceChannel);
}

}  // namespace game
