#pragma once
// A test wreck: a painted car that the crushing truck's rollers break down step by step (dents deepen and it
// flattens with each hit) and that, once broken, throws a handful of loose tires for the truck to pick up.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"

namespace engine {
class Collider;
class GameObject;
class MeshRenderer;
class Rigidbody;
}  // namespace engine

namespace game {

class CarMaterial;

class TestCrashedCar : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<TestCrashedCar>& type);

    /// The tag of the colliders that hit wrecks (the crushing truck's rollers).
    static constexpr const char* BreakerTag = "Breaker";
    /// Real seconds between two accepted hits on one wreck.
    static constexpr float HitInterval = 0.2f;
    /// Loose tires thrown when the wreck breaks: MinParts to MaxParts − 1.
    static constexpr int MinParts = 5;
    static constexpr int MaxParts = 8;

    /* LIFECYCLE */
    /// Adds the CarMaterial when missing, takes the body on its object and its throttle key.
    void Awake() override;
    /// Shows the wreck whole: painted, no dents.
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

    /* HITS */
    /// One hit from `hitByGo` (a roller): at most one every HitInterval; the damage is the `damage` of the
    /// CrashTruck among its parents (1 without one). The wreck takes the look of its remaining life, and at
    /// life ≤ 0 breaks (once): logs "Create Part", throws MinParts..MaxParts − 1 loose tires bound for the
    /// hitter's part storage, reports the broken wreck and destroys itself. False when the hit was ignored.
    bool HitByCrashTruck(engine::GameObject* hitByGo);
    /// The look of `lifeLeft`: dents and flattening (the wreck's height shrinks to z/10 of its own: 8, 6, 4
    /// at life 3, 2, 1, and 2 when broken).
    void ShowLife(int lifeLeft);

    /* FIELDS */
    engine::Ref<CarMaterial> carMaterial;
    /// The wreck's mesh (the dents are its two weights).
    engine::Ref<engine::MeshRenderer> smr;
    /// The hit throttle's key: the object's id in decimal.
    std::string hashcode;
    int life = 5;
    engine::Ref<engine::Rigidbody> rb;
    /// Colour number.
    int mMatNo = 1;
    /// Being carried: hits are ignored. A test wreck stands on its own, so it starts false.
    bool isTransStatus = false;
    bool isDead = false;
    /// The two dent weights, 0 (whole) to 100 (crushed).
    engine::Vec2 dentWeights{0, 0};

  private:
    void Break(engine::GameObject* hitByGo);

    engine::Vec3 wholeScale_{1, 1, 1};
};

}  // namespace game
