/*
 * Applies the building level to the scene and moves cars from the trucks into the lot. LoadByLevel
 * is reached from Start and from the building event, and currentLevel decides whether there is
 * anything to do. Update sends out the junkyard's own truck on a timer, then polls both trucks
 * through Unload, which hands a waiting car to the lot and sends the truck back. Both trucks and
 * the runner's cars share the same lot, so its empty count is asked right before each car enters.
 */
#include "game/junkyard/JunkYard.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "game/buildings/BuildingLockStatus.h"
#include "game/buildings/BuildingName.h"
#include "game/cars/CarItem.h"
#include "game/config/ConfigVariant.h"
#include "game/config/JunkYardTemplateB.h"
#include "game/config/JunkYardTemplateC.h"
#include "game/core/GameData.h"
#include "game/core/TansyUtils.h"
#include "game/junkyard/AutoCollectCar.h"
#include "game/junkyard/Destroyer.h"
#include "game/junkyard/RewardAutoCollectCar.h"
#include "game/parking/NewCarParking.h"
#include "game/parking/ParkingControl.h"

namespace game {

void JunkYard::Awake() {
    buildingConnection_ = GameData::OnBuildingStatusChange.Connect([this] { ChangeByLevel(); });
}

void JunkYard::Start() {
    LoadByLevel(false);
}

void JunkYard::ChangeByLevel() {
    // Building changes announced while the scene wakes come before the first load, which shows the level
    // without the effect.
    if (currentLevel < 0) return;
    LoadByLevel(true);
}

void JunkYard::CollectSpaces() {
    if (spacesCollected_) return;
    // Set before the lot is looked up, so a missing lot is logged once and not at every load.
    spacesCollected_ = true;
    if (BuildingName* name = GetComponent<BuildingName>()) buildingNameStr = name->GetBuildingName();
    if (!buildingLockStatus) buildingLockStatus = GetComponent<BuildingLockStatus>();
    const ParkingControl* lot = parkingOutTrigger.Get();
    if (lot == nullptr) {
        engine::Log::Error("JunkYard '" + Name() + "': no lot; its spaces stay as they are");
        return;
    }
    std::vector<BuildingLockStatus*> found =
        lot->gameObject().GetComponentsInChildren<BuildingLockStatus>(true);
    // A lot without space components leaves the list that came with the scene data in place.
    if (found.empty()) return;
    parkings.clear();
    for (BuildingLockStatus* space : found)
        parkings.emplace_back(space);
}

void JunkYard::LoadByLevel(bool isAni) {
    CollectSpaces();
    if (buildingNameStr.empty()) {
        engine::Log::Error("JunkYard '" + Name() + "': no building name; the level is not loaded");
        return;
    }
    const int level = GameData::GetBuildingLevelData(buildingNameStr);
    // The building event is also raised for other reasons, such as a collected money pickup.
    // Without this test each of those would reload the level and play the level-up effect again.
    if (level == currentLevel) return;
    // Recorded before the row is looked up, so a level without a row is reported once. Its model
    // is still shown further down.
    currentLevel = level;

    currentJunkYardTem = ConfigVariant::Tem<JunkYardTemplate, JunkYardTemplateB, JunkYardTemplateC>(level);
    if (!currentJunkYardTem) {
        engine::Log::Error("JunkYardTemplate has no row for level " + std::to_string(level) +
                           "; the junkyard keeps its spaces and pace");
    } else {
        const int slot = currentJunkYardTem->slot;
        for (size_t i = 0; i < parkings.size(); ++i) {
            // With a slot of 4, spaces 0 to 3 are opened and those from 4 on are closed. Closing
            // them as well matters when a new level has fewer slots.
            if (BuildingLockStatus* space = parkings[i].Get())
                space->gameObject().SetActive(static_cast<int>(i) < slot);
        }
        createCarIntervalTime = currentJunkYardTem->createTime;
        if (RewardAutoCollectCar* reward = rewardAutoCollectCar.Get()) {
            reward->createCarIntervalTime = currentJunkYardTem->createRewardTime;
            reward->mRewardCollectTotalTime = currentJunkYardTem->rewardDuration;
        }
    }

    // The old model goes first, so a level without a model of its own shows none rather than the
    // previous one.
    TansyUtils::SetActive(mCurrentBuilding.Get(), false);
    mCurrentBuilding = nullptr;
    // Level 3 uses index 2. For level 0 the cast wraps to a huge index, which the test on the next
    // line keeps from being used.
    const size_t index = static_cast<size_t>(level - 1);
    if (level >= 1 && index < mLevelBuildings.size()) {
        if (engine::GameObject* model = mLevelBuildings[index].Get()) {
            model->SetActive(true);
            mCurrentBuilding = model;
            if (isAni) {
                if (engine::GameObject* fx = TansyUtils::InstantiateTemplate(LevelUpEffect))
                    fx->transform().SetPosition(model->transform().Position());
                else
                    engine::Log::Warning(std::string("JunkYard: no effect ") + LevelUpEffect + "; skipped");
            }
        }
    }

    if (ParkingControl* lot = parkingOutTrigger.Get()) {
        lot->SetStorageStatus();
        // The lot may hear the same building change before the junkyard has opened its spaces.
        TansyUtils::DelayAction(
            [ref = engine::Ref<ParkingControl>(lot)] {
                // Looked up again through the ref, because the lot may have been destroyed during
                // the delay.
                if (ParkingControl* l = ref.Get()) l->SetStorageStatus();
            },
            RecountDelaySeconds, this);
    }
}

// A missing lot counts as full. Callers rely on this: after a count above 0 they use
// parkingOutTrigger without another null test.
int JunkYard::LotEmptyCount() const {
    const ParkingControl* lot = parkingOutTrigger.Get();
    return lot ? lot->GetEmptyCount() : 0;
}

void JunkYard::Update() {
    if (!feeding) return;
    const engine::Runtime* rt = engine::Runtime::Current();
    // The timer also runs while the truck is out, but it is cleared at departure and again by
    // Unload's callback when the way back ends. With an interval of 5 the next trip therefore
    // starts a little over 5 seconds after the return, however long the trip took.
    tempTime += rt ? rt->clock().DeltaTime() : 0.0f;
    AutoCollectCar* truck = autoCollectCar.Get();
    if (truck != nullptr && tempTime > createCarIntervalTime && !truck->IsMovingOut) {
        truck->MoveToJunkYard(nullptr);
        tempTime = 0;
    }
    Unload(truck, true);
    Unload(rewardAutoCollectCar.Get(), false);
}

void JunkYard::Unload(AutoCollectCar* truck, bool isOwnTruck) {
    // A truck is ready when it has gone out, has stopped and is not yet heading back. The last
    // test keeps later frames from unloading it a second time while it drives away.
    if (truck == nullptr || !truck->IsMovingOut || !truck->IsMovingOutStop || truck->IsMovingBack) return;
    std::function<void()> back;
    // Only the junkyard's own truck is paced by tempTime. The advert truck schedules its own trips
    // and gets an empty callback, so its return does not delay the other one.
    if (isOwnTruck) back = [this] { tempTime = 0; };
    CarItem* car = truck->GetCollectCar();
    if (car == nullptr) {
        // A trip that came without a car (the catalogue had none) has nothing to wait for.
        truck->MoveBackToBrithPoint(std::move(back));
        return;
    }
    // The truck is left as it is, so Update asks again each frame until a space becomes free.
    if (LotEmptyCount() <= 0) return;
    // The car has to leave before the truck is sent back, since the advert truck drops its
    // reference to the car as soon as it turns around.
    parkingOutTrigger->EnterTheParking(car);
    // The lot takes a car by driving it off the bed; one still on it was refused and must not ride away.
    if (car->gameObject().IsChildOf(&truck->gameObject())) {
        engine::Log::Error("JunkYard: the lot refused the delivered car; it goes to the crusher");
        CrushCar(car);
    }
    truck->MoveBackToBrithPoint(std::move(back));
}

bool JunkYard::ParkingToJunkYard(CarItem* car) {
    if (car == nullptr || LotEmptyCount() <= 0) return false;
    parkingOutTrigger->EnterTheParking(car);
    return true;
}

JunkCarPlace JunkYard::ParkingRunnerCar(CarItem* car) {
    if (car == nullptr) return JunkCarPlace::Nowhere;
    if (car->carStatus == CarStatus::Painted) {
        // A prize lot that refuses the car is no failure; the car goes on to the junkyard lot
        // below.
        if (NewCarParking* prize = newCarParking.Get(); prize != nullptr && prize->ParkingToThis(car))
            return JunkCarPlace::PrizeLot;
    }
    if (ParkingToJunkYard(car)) return JunkCarPlace::JunkYardLot;
    return CrushCar(car);
}

JunkCarPlace JunkYard::CrushCar(CarItem* car) {
    if (car == nullptr) return JunkCarPlace::Nowhere;
    if (Destroyer* crusher = destroyer.Get()) {
        crusher->AddDestoryCar(car);
        return JunkCarPlace::Crusher;
    }
    engine::Log::Error("JunkYard: no crusher for car '" + car->Name() + "'; it is removed");
    // The car's name is logged before this call. A caller that gets Nowhere for a real car must
    // not go on using it.
    if (engine::Runtime* rt = engine::Runtime::Current()) rt->Destroy(&car->gameObject());
    return JunkCarPlace::Nowhere;
}

void JunkYard::Reflect(engine::TypeBuilder<JunkYard>& type) {
    type.Field("parkingOutTrigger", &JunkYard::parkingOutTrigger)
        .Field("autoCollectCar", &JunkYard::autoCollectCar)
        .Field("rewardAutoCollectCar", &JunkYard::rewardAutoCollectCar)
        .Field("createCarIntervalTime", &JunkYard::createCarIntervalTime)
        .Field("mLevelBuildings", &JunkYard::mLevelBuildings)
        .Field("tempTime", &JunkYard::tempTime)
        .Field("currentLevel", &JunkYard::currentLevel)
        .Field("buildingLockStatus", &JunkYard::buildingLockStatus)
        .Field("buildingNameStr", &JunkYard::buildingNameStr)
        .Field("parkings", &JunkYard::parkings)
        .Field("mCurrentBuilding", &JunkYard::mCurrentBuilding)
        .Field("newCarParking", &JunkYard::newCarParking)
        .Field("destroyer", &JunkYard::destroyer)
        .Field("feeding", &JunkYard::feeding);
}

}  // namespace game
