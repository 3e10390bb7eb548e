#pragma once
// A note along the runner track, taken from the pool: collected once by the runner truck, or by a car that
// rides in it, when it passes through the note's trigger.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ReflectFwd.h"
#include "game/core/EventDelegates.h"

namespace game {

class CollectMoney : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<CollectMoney>& type);
    /// Remembers the template scale.
    void Awake() override;
    /// Ready for the next run: not hit, at the template scale, no animation left from the last use.
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;

    /* COLLECTING */
    /// True for the runner truck, and for a car tagged "Car" whose rider component (on it or a parent) says
    /// it rides in the collect truck.
    static bool IsCollector(const engine::Collider& other);
    /// The collect animation, the coins to the balance 0.1 s later, OnHit, and back to the pool 0.31 s
    /// later. Only the first call after the note was placed counts.
    void Collect();

    static constexpr const char* RUNNER_TRUCK_TAG = "RunnerTruck";
    static constexpr const char* COLLECT_CAR_TAG = "Car";

    /* FIELDS */
    int money = 1;
    /// The template scale, restored when the note is reused.
    engine::Vec3 saveScale{1, 1, 1};
    bool isHitted = false;

    /// Raised with `money` when collected.
    ED_Void_I OnHit;
};

}  // namespace game
