#pragma once
// A note or coin lying on the site: a physical pickup that bursts out when it is made, falls into a heap and
// is collected, exactly once, when the player's vehicle drives into it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/core/EventDelegates.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class Money : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<Money>& type);
    /// Finds the body and collider on this object when the template leaves them unset.
    void Awake() override;
    /// Drag 1 and the push of `force` as an impulse.
    void Start() override;
    /// Brings the pickup back above its spawn point if it left the site or fell through the ground.
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    /* COLLECTING */
    /// The collect animation, the coins to the balance 0.3 s later, OnHit, and the object gone 0.31 s later.
    /// Only the first call counts.
    void Collect();
    bool IsCollected() const { return collected_; }

    /* SAFETY NET */
    /// The point the pickup was spawned around. A pickup more than MaxDrift units from it across the ground,
    /// or more than MaxSink units below it, is put back just above it.
    void SetHome(const engine::Vec3& home);
    static constexpr float MaxDrift = 12.0f;
    static constexpr float MaxSink = 2.0f;

    /* FIELDS */
    /// What this pickup is worth.
    int money = 1;
    /// The push given on the first frame (N·s).
    engine::Vec3 force{0, 0, 0};
    engine::Ref<engine::Rigidbody> mRigidbody;
    engine::Ref<engine::Collider> mCollider;

    /// Raised with `money` when collected.
    ED_Void_I OnHit;

  private:
    bool collected_ = false;
    bool hasHome_ = false;
    engine::Vec3 home_{0, 0, 0};
};

}  // namespace game
