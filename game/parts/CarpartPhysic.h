#pragma once
// A loose car part thrown out of a broken test wreck: it tumbles onto the ground as a physics body, and once
// it has lain there a while a roller or the truck that touches it sends it flying into the truck's storage as
// an ordinary part (Carpart), leaving no loose object behind.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/parts/CarPartName.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class CarpartStorage;

class CarpartPhysic : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<CarpartPhysic>& type);

    /// Real seconds a thrown part lies before it can be picked up.
    static constexpr float PickUpDelay = 3.0f;
    /// Tags of the colliders that pick a part up: a crushing roller, the truck.
    static constexpr const char* BreakerTag = "Breaker";
    static constexpr const char* TruckerTag = "Trucker";
    /// The spin a thrown part gets, degrees per second about a random axis.
    static constexpr float ThrowSpin = 2000.0f;

    /* LIFECYCLE */
    void Awake() override;
    /// Starts the pick-up delay (real time) and clears the collided flag.
    void OnEnable() override;
    /// The throw: an upward velocity change with some sideways drift, and a random spin.
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    /// A part that was already touching a roller when its delay ran out is picked up then, not only when
    /// the roller leaves and comes back.
    void OnTriggerStay(engine::Collider& other) override;

    /// Gives the part the storage it flies into once picked up.
    void SetTarget(CarpartStorage* storage);
    /// The part has been picked up (it is on its way out of the scene).
    bool IsCollided() const { return isCollided; }

    /* FIELDS */
    CarPartName carPartName = CarPartName::None;
    /// Where the picked-up part flies.
    engine::Ref<CarpartStorage> carpartStorage;
    /// The part's body (default: the one on its object).
    engine::Ref<engine::Rigidbody> rb;

  private:
    void TryPickUp(engine::Collider& other);

    bool isCollided = false;
    double enableTime_ = 0;
};

}  // namespace game
