#pragma once
// The part depot: a stand-alone part storage beside the crash ground that unloads the crushing truck while it
// stands in the depot's zone, two parts a physics step, and shows how full it is (a fill bar and the free
// room in world text). It takes only as many parts as it has room for, so a part always stays in one of the
// two storages.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"

namespace engine {
class Collider;
class SpriteRenderer;
class TextMesh;
}  // namespace engine

namespace game {

class CarpartStorage;
class CrashTruck;

class TestCarpartStorage : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<TestCarpartStorage>& type);

    /// The tag of the colliders that may be unloaded (a CrashTruck among their parents).
    static constexpr const char* Truck_Tag = "Truck";
    /// Most parts taken from the truck in one physics step.
    static constexpr int PartsPerStep = 2;

    /* LIFECYCLE */
    void Awake() override;
    /// Shows the fill and the room, and keeps showing them whenever the depot's count changes.
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

    /* OPERATIONS */
    /// Moves up to PartsPerStep parts (no more than the depot has room for) from `truck`'s storage into the
    /// depot; the number moved.
    int UnloadFrom(CrashTruck* truck);
    /// The fill bar's amount becomes clamp01(stored / capacity); the text shows capacity − stored (never
    /// below 0).
    void RefreshView();

    /* FIELDS */
    /// The fill bar (its fill amount, along its width, shows how full the depot is).
    engine::Ref<engine::SpriteRenderer> fillSprite;
    /// The depot's own part storage (default: the one on its object or a child).
    engine::Ref<CarpartStorage> carpartStorage;
    /// The free room, in world text.
    engine::Ref<engine::TextMesh> countText;
    /// The crushing truck unloaded last.
    engine::Ref<CrashTruck> crashTruck;

  private:
    void Unload(engine::Collider& other);
};

}  // namespace game
