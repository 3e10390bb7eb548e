#pragma once
// A conveyor belt of the factory line. Items put on it ride its route (carPath) to its one destination: a
// factory's input storage (part belts), the next factory (body belts) or the factory-car shop's lot (the last
// belt). When the destination cannot take the item that arrives, the belt pauses with that item held at its
// end, every other ride frozen, and resumes once the destination reports a change and takes it.
//
// A belt with a buildingName works only once that building is built; until then it counts as paused (a
// factory keeps its finished body, a loading zone loads nothing) and its builtOnlyGo objects are hidden.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/core/EventDelegates.h"

namespace engine {
class Animator;
}

namespace game {

class CarPath;
class CarpartStorage;
class CreateCarSellBuild;
class Factory;

class Belt : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<Belt>& type);
    /// The animator parameter that runs (1) and stops (0) the belt's look.
    static constexpr const char* SpeedParameter = "Speed";

    /// Finds the route (on this object) and the animators of the belt's look.
    void Awake() override;
    /// Listens to the destination and the building status.
    void Start() override;

    /// Puts an item on the belt; with `needJump` it jumps onto the route's start first. None: logged.
    void Trans(engine::GameObject* itemGo, bool needJump);
    /// Holds every ride where it is ("Speed" 0); raises OnBeltStatusChange.
    void BeltPause();
    /// Lets the rides go on, raises OnBeltStatusChange, and hands a held body to a factory that can take it.
    void BeltResume();
    void BeltMove();
    void BeltStop();

    /// The building is built (or the belt names none).
    bool IsBuilt() const;
    /// Paused, or not built yet: a belt that takes no item now.
    bool IsPaused() const { return isBeltPause || !IsBuilt(); }
    /// The item held at the end, or none.
    engine::GameObject* HeldItem() const { return mTempItemGo.Get(); }

    /* FIELDS */
    engine::Ref<CarPath> carPath;
    engine::Ref<engine::Animator> beltAnimator;
    /// Exactly one destination.
    engine::Ref<CarpartStorage> toStorage;
    engine::Ref<Factory> toFactory;
    engine::Ref<CreateCarSellBuild> createCarSell;
    /// The factory-car shop by its object path ("Site/Buildings/Sold2"), looked up at the start when
    /// createCarSell is not set: the shop may join the scene after the belt was laid. A missing one is
    /// logged.
    std::string shopPath;
    /// The key under which the belt keeps what rides on it ("" keeps nothing); a restart puts it all back on.
    std::string recordKey;
    /// The building the belt belongs to ("" for none: always built).
    std::string buildingName;
    /// Shown only once the building is built.
    std::vector<engine::Ref<engine::GameObject>> builtOnlyGo;
    ED_Void OnBeltStatusChange;
    int transItemCount = 0;
    std::vector<engine::Ref<engine::GameObject>> mTransItemList;
    engine::Ref<engine::GameObject> mTempItemGo;
    bool isBeltPause = false;

  private:
    void Ride(engine::GameObject* itemGo);
    void TransEnd(engine::GameObject* itemGo);
    void Hold(engine::GameObject* itemGo);
    // Offers the held item to the storage or the lot again; true when it was taken.
    bool OfferHeld();
    void SetSpeed(float speed);
    void FreezeRides(bool freeze);
    void OnBuildingStatusChange();
    // Writes what is on the belt (riding and held) into its record; restores it on creation.
    void SaveItems() const;
    void RestoreItems();

    std::vector<engine::Ref<engine::Animator>> animators_;
    bool built_ = false;
    // Items put back from the record, on the belt but not riding until Start: the route's points (a child's
    // CarPath) are not collected yet while the belt wakes.
    std::vector<engine::Ref<engine::GameObject>> restored_;
    bool restoring_ = false;
};

}  // namespace game
