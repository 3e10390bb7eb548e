#pragma once
// Small shared pieces of the currency pickups: how an amount is split into notes, the resource paths of the
// note templates, the test of whether a contact is the player's vehicle, and the registration of the
// currency components.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
struct Collision;
class Collider;
class GameObject;
}  // namespace engine

namespace engine {
class Component;
class Rigidbody;
}  // namespace engine

namespace game {

/// One object of a split amount: the template's denomination and what the object is worth. The two differ
/// only for the top denomination of a huge amount (see SplitMoney).
struct MoneyPiece {
    int denomination = 1;
    int value = 1;
    bool operator==(const MoneyPiece&) const = default;
};

/// Denominations of the notes and coins, largest first.
inline constexpr int MoneyDenominations[] = {10000, 1000, 100, 10, 1};

/// Most objects of the top denomination (10000) one spawn makes; above that the notes carry more each.
inline constexpr int MaxTopNotes = 30;

/// Splits `money` greedily into 10000, 1000, 100, 10 and 1, one piece per unit of each denomination, largest
/// first (12345 gives one 10000, two 1000, three 100, four 10 and five 1). More than MaxTopNotes tens of
/// thousands become MaxTopNotes 10000 notes sharing their total, so the amount is kept and the object count
/// stays small. Nothing for 0 or less.
std::vector<MoneyPiece> SplitMoney(int money);

/// The number of pieces of each denomination in `pieces`, in the order of MoneyDenominations.
std::vector<int> CountByDenomination(const std::vector<MoneyPiece>& pieces);

/// "Entities/Prefabs/Money/" + `kind` + the denomination ("money", "collectMoney", "usedMoney").
std::string MoneyTemplatePath(const std::string& kind, int denomination);

/// The template at `path`, kept for the run so that it is loaded once (and again only when the resource cache
/// was cleared; outside a run, every time); none, logged, when there is no such template.
const engine::GameObject* CachedTemplate(const std::string& path);

/// The tag of the player's vehicles.
inline constexpr const char* TRUCK_TAG = "Truck";

/// True when the other side of a collision is the player's vehicle: its object, its collider's object or the
/// body that collider belongs to is tagged "Truck".
bool IsTruckContact(const engine::Collision& collision);

/// A ground pickup's collection: its body stops and turns kinematic and its collider a trigger (so nothing
/// pushes or touches it again), it rises 3 units, shrinks to 0.3 and turns once about world up in
/// PickupCollectSeconds, and `owner`'s object is destroyed shortly after.
void PlayPickupCollect(engine::Component& owner, engine::Rigidbody* body, engine::Collider* collider);
/// How long a collected pickup's rise takes; the balance counts it up over the same time.
inline constexpr float PickupCollectSeconds = 0.3f;

/// Moves `go` to `start`, then after `delay` seconds flies it to `end` in 0.8 s along an arc through the
/// midpoint raised by 5 units (easing in), and returns it to the object pool on arrival.
void FlyIntoPool(engine::GameObject& go, const engine::Vec3& start, const engine::Vec3& end, float delay);

}  // namespace game
