#pragma once
// One car part's scene object: its kind, and its flight into a storage slot.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/tween/Tween.h"
#include "game/parts/CarPartName.h"

namespace game {

class CarpartStorage;

class Carpart : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<Carpart>& type);

    /// Parents the part to `target` at `localPos` with no local rotation.
    void ReloadItem(const engine::Vec3& localPos, engine::GameObject* target);
    /// Flies into a slot of `target` (0.5 s jump); `endCallBack` gets the part's kind once, when the part
    /// lands or when its flight is cut short (its tweens killed, the part destroyed), so a storage's
    /// in-flight count always comes back down.
    void MoveTo(engine::GameObject* target, const engine::Vec3& localPos, int delayIndex,
                std::function<void(CarPartName)> endCallBack);
    /// Glides (0.5 s) to a new slot position in its parent's space.
    void SortMove(const engine::Vec3& localPos);
    /// The burst after crushing: a tumbling rise of 5 units over 1 s, then the jump into its slot. With room
    /// in `carpartStorage` the part is stored at once (TryStoreItem) and the burst leads its flight;
    /// otherwise it tries again once the burst ends, and a part that still finds no room, or no storage at
    /// all, is destroyed.
    void SetTarget(CarpartStorage* carpartStorage);
    /// Returns the part to the object pool.
    void Recycle();
    /// A part destroyed in mid-air (its tweens die with it, unreported) ends its flight here.
    void OnDestroy() override;

    /* FIELDS */
    CarPartName carPartName = CarPartName::None;
    /// Kept for scene data that names it; nothing reads it.
    engine::Ref<engine::GameObject> mTargetTrans;

  private:
    void EndFlight();
    // The tumbling rise (its rotation and its move; the move is returned).
    engine::Tween Burst();

    // The storage's landing callback of the flight under way; none once it has been called.
    std::function<void(CarPartName)> flightEnd_;
    // The next MoveTo starts with the burst (set by SetTarget around its TryStoreItem).
    bool burstFirst_ = false;
    // The burst of the flight under way has not ended yet.
    bool bursting_ = false;
};

}  // namespace game
