#pragma once
// A diamond lying on the site, stacked by the sale of a factory-built car: a physical pickup collected,
// exactly once, when the player's vehicle drives into it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/core/EventDelegates.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class CollectDiamond : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<CollectDiamond>& type);
    /// Finds the body and collider on this object when the template leaves them unset.
    void Awake() override;
    /// Drag 1 (no push: diamonds are stacked, not thrown).
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    /* COLLECTING */
    /// The collect animation, the diamonds to the balance 0.3 s later, OnHit, and the object gone 0.31 s
    /// later. Only the first call counts.
    void Collect();
    bool IsCollected() const { return collected_; }

    /* FIELDS */
    /// What this pickup is worth, in diamonds.
    int diamond = 1;
    engine::Ref<engine::Rigidbody> mRigidbody;
    engine::Ref<engine::Collider> mCollider;

    /// Raised with `diamond` when collected.
    ED_Void_I OnHit;

  private:
    bool collected_ = false;
};

}  // namespace game
