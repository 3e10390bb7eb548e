/*
 * Splits amounts into pieces, finds their templates, and handles the contact and the end of a
 * pickup. A spawner takes the pieces from SplitMoney, builds each path with MoneyTemplatePath and
 * can fetch the template through CachedTemplate, whose cache belongs to the current run. On the
 * collecting side, IsTruckContact decides whether a collision counts and PlayPickupCollect ends
 * with the object destroyed. FlyIntoPool ends with the object recycled instead, so it is meant for
 * pooled ones.
 */
#include "game/currency/CurrencyTypes.h"

#include <map>

#include "engine/core/RunState.h"
#include "engine/data/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenFacade.h"
#include "game/core/PoolManager.h"

namespace game {

std::vector<MoneyPiece> SplitMoney(int money) {
    std::vector<MoneyPiece> pieces;
    if (money <= 0) return pieces;
    int rest = money;
    for (const int denomination : MoneyDenominations) {
        const int units = rest / denomination;
        // Taken off before the branches below, so the smaller denominations see only what is left:
        // 310005 gives thirty top notes and then five 1 pieces.
        rest -= units * denomination;
        if (units == 0) continue;
        if (denomination == MoneyDenominations[0] && units > MaxTopNotes) {
            // units * 10000 <= money, so this cannot overflow.
            const int total = units * denomination;
            // The division's remainder goes one each to the first notes, which keeps the sum
            // exact. For 310000, 310000 / 30 is 10333 with 10 left over, so ten notes carry 10334
            // and twenty carry 10333.
            for (int i = 0; i < MaxTopNotes; ++i)
                pieces.push_back({denomination, total / MaxTopNotes + (i < total % MaxTopNotes ? 1 : 0)});
            continue;
        }
        for (int i = 0; i < units; ++i)
            pieces.push_back({denomination, denomination});
    }
    return pieces;
}

// Counts by denomination and not by value, so the enlarged top notes of a huge amount still count
// as one each. A denomination missing from the table is not counted.
std::vector<int> CountByDenomination(const std::vector<MoneyPiece>& pieces) {
    std::vector<int> counts(std::size(MoneyDenominations), 0);
    for (const MoneyPiece& p : pieces) {
        for (size_t i = 0; i < counts.size(); ++i) {
            if (MoneyDenominations[i] == p.denomination) ++counts[i];
        }
    }
    return counts;
}

std::string MoneyTemplatePath(const std::string& kind, int denomination) {
    return "Entities/Prefabs/Money/" + kind + std::to_string(denomination);
}

namespace {

// The pickup templates loaded this run, by resource path.
struct PickupTemplates {
    std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> byPath;
};

}  // namespace

const engine::GameObject* CachedTemplate(const std::string& path) {
    // Stands in for the run's cache when there is no run. It dies with this call, so nothing is
    // remembered between calls then. Both sides of the choice below are lvalues of one type, so
    // byPath refers to the real map and not to a copy.
    std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> none;
    PickupTemplates* run = engine::RunState<PickupTemplates>::Current();
    auto& byPath = run ? run->byPath : none;
    auto it = byPath.find(path);
    if (it != byPath.end()) {
        // An entry whose template is gone gives null here and falls through to a new load, which
        // replaces it.
        if (const engine::GameObject* cached = it->second.Get()) return cached;
    }
    const engine::GameObject* loaded = engine::Resources::LoadPrefab(path);
    if (loaded == nullptr) {
        engine::Log::Error("no template at '" + path + "'");
        // Drops a dead entry left by an earlier load. The failure itself is not remembered, so the
        // next call tries the path again.
        byPath.erase(path);
        return nullptr;
    }
    byPath[path] = loaded;
    return loaded;
}

// Each of the three references may be empty; an empty or untagged one only passes the question on
// to the next.
bool IsTruckContact(const engine::Collision& collision) {
    if (const engine::GameObject* go = collision.gameObject.Get(); go != nullptr && go->CompareTag(TRUCK_TAG))
        return true;
    if (const engine::Rigidbody* body = collision.rigidbody.Get();
        body != nullptr && body->CompareTag(TRUCK_TAG))
        return true;
    const engine::Collider* collider = collision.collider.Get();
    return collider != nullptr && collider->CompareTagInBody(TRUCK_TAG);
}

void FlyIntoPool(engine::GameObject& go, const engine::Vec3& start, const engine::Vec3& end, float delay) {
    // A reused object may still be finishing an earlier flight.
    engine::tween::KillTarget(&go);
    // Placed at once, before the delay, so the object waits at the start point until its flight
    // begins.
    go.transform().SetPosition(start);
    // A flight from (0, 0, 0) to (4, 2, 0) passes through (2, 6, 0).
    const engine::Vec3 mid = (start + end) * 0.5f + engine::Vec3(0, 5, 0);
    // The callback holds a reference instead of a raw pointer, because the object may be destroyed
    // during the delay or the flight; nothing is recycled then.
    const engine::Ref<engine::GameObject> ref(&go);
    engine::tween::Path(&go, {mid, end}, 0.8f)
        .SetEase(engine::Ease::InSine)
        .SetDelay(delay)
        .OnComplete([ref] {
            engine::GameObject* flown = ref.GetAlive();
            if (flown == nullptr) return;
            if (PoolManager* pool = PoolManager::Instance()) pool->RecycleObj(flown);
        });
}

void PlayPickupCollect(engine::Component& owner, engine::Rigidbody* body, engine::Collider* collider) {
    // Slightly longer than the tweens, so they can reach their end values before the object is
    // destroyed.
    constexpr float DestroyAfter = PickupCollectSeconds + 0.01f;
    if (body != nullptr) {
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
        body->isKinematic = true;
    }
    if (collider != nullptr) collider->isTrigger = true;

    engine::GameObject* go = &owner.gameObject();
    engine::Transform& t = owner.transform();
    engine::tween::Move(go, t.Position() + engine::Vec3(0, 3, 0), PickupCollectSeconds);
    // Relative to the current scale: a pickup at scale 2 ends at 0.6.
    engine::tween::Scale(go, t.LocalScale() * 0.3f, PickupCollectSeconds);
    // The end angle equals the start angle plus a full turn, so a shortest-way rotation would not
    // move at all; FastBeyond360 makes it go all the way round.
    engine::tween::Rotate(go, t.EulerAngles() + engine::Vec3(0, 360, 0), PickupCollectSeconds,
                          engine::RotateMode::FastBeyond360);
    if (engine::Runtime* rt = engine::Runtime::Current()) {
        engine::Component* self = &owner;
        rt->scheduler().Delay(self, DestroyAfter, [self] {
            if (engine::Runtime* now = engine::Runtime::Current()) now->Destroy(&self->gameObject());
        });
    }
}

}  // namespace game
