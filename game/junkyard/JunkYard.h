#pragma once
// The junkyard, where whole cars enter the junkyard line. Its level (JunkYardTemplate) decides how many of
// the lot's spaces are open, how often its delivery truck brings a car and how the advert-granted truck runs,
// and which level model stands by the office. Each frame it sends the delivery truck out when its interval
// has passed and parks the car of a truck waiting at the drop point as soon as the lot has room. Cars won
// elsewhere (the runner) come in through ParkingRunnerCar; what finds no room is crushed.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/config/JunkYardTemplate.h"

namespace game {

class AutoCollectCar;
class BuildingLockStatus;
class CarItem;
class Destroyer;
class NewCarParking;
class ParkingControl;
class RewardAutoCollectCar;

/// Where a car handed to the junkyard went.
enum class JunkCarPlace { PrizeLot, JunkYardLot, Crusher, Nowhere };

class JunkYard : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<JunkYard>& type);
    /// Follows building changes (a new level reloads with the level-up effect).
    void Awake() override;
    /// Loads the level without the effect.
    void Start() override;
    /// Feeds the lot: sends the delivery truck out and parks the cars of trucks waiting at the drop point.
    void Update() override;

    /* LEVEL */
    /// Loads the junkyard's current level unless it is the one shown: open spaces, trip intervals, the level
    /// model (with the level-up effect when `isAni`), then the lot recounts its spaces now and 1 s later.
    void LoadByLevel(bool isAni);
    /// LoadByLevel(true): the reload after a building change.
    void ChangeByLevel();

    /* CARS */
    /// Parks `car` in the junkyard lot when it has a free space (true); false and nothing happens otherwise.
    bool ParkingToJunkYard(CarItem* car);
    /// A car the runner brought home: a painted one to the prize lot when it has room, else the junkyard lot
    /// when it has room, else the crusher.
    JunkCarPlace ParkingRunnerCar(CarItem* car);
    /// `car` into the crusher (destroyed when the scene has none, so it never lingers unowned).
    JunkCarPlace CrushCar(CarItem* car);

    static constexpr const char* LevelUpEffect = "Effect/Prefabs/Effect_Junkyard_LevelUp";
    /// Seconds after a level load at which the lot counts its spaces once more.
    static constexpr float RecountDelaySeconds = 1.0f;

    /* FIELDS */
    /// The junkyard lot.
    engine::Ref<ParkingControl> parkingOutTrigger;
    engine::Ref<AutoCollectCar> autoCollectCar;
    engine::Ref<RewardAutoCollectCar> rewardAutoCollectCar;
    /// Seconds of frame time between the delivery truck's return and its next trip.
    float createCarIntervalTime = 5;
    /// One model per level (index = level - 1).
    std::vector<engine::Ref<engine::GameObject>> mLevelBuildings;
    /// Frame time since the delivery truck last came back; far above any interval so the first trip starts
    /// at once.
    float tempTime = 999;
    /// The level shown, -1 before the first load.
    int currentLevel = -1;
    engine::Ref<BuildingLockStatus> buildingLockStatus;
    std::string buildingNameStr;
    /// The lot's spaces in order, inactive ones included.
    std::vector<engine::Ref<BuildingLockStatus>> parkings;
    engine::Ref<engine::GameObject> mCurrentBuilding;
    /// The prize lot (runner cars) and the crusher.
    engine::Ref<NewCarParking> newCarParking;
    engine::Ref<Destroyer> destroyer;
    /// Off: no trip starts and a truck at the drop point keeps its car (a still lot for scripts and tests).
    bool feeding = true;

    /// The level's row, none before the first load or when the table has no row for it.
    JunkYardTemplate::Ptr currentJunkYardTem;

  private:
    // Takes the car of `truck` into the lot when it waits at the drop point and the lot has room, and sends
    // the truck back with `back`.
    void Unload(AutoCollectCar* truck, bool isOwnTruck);
    int LotEmptyCount() const;
    void CollectSpaces();

    engine::Connection buildingConnection_;
    bool spacesCollected_ = false;
};

}  // namespace game
