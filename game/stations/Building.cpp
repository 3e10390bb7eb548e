/*
 * Runs one workstation through a car's stay. The group's Dispatch marks the station busy and sends
 * a car; Working seats it and starts the animation, whose two events come back through
 * HandleMessage, first WorkingEffect, then WorkingFinish. washingCarItem carries the car between
 * these calls, and the group is told at each step so that its stored record follows the car.
 * Separately, level changes and the work boost lead to ApplySpeed, which sets the pace of the
 * animation and the particles.
 */
#include "game/stations/Building.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/buildings/BuildingName.h"
#include "game/cars/CarItem.h"
#include "game/cars/CarPath.h"
#include "game/config/PaintBuildingTemplate.h"
#include "game/config/StickerBuildingTemplate.h"
#include "game/config/WashBuildingTemplate.h"
#include "game/core/BuffManager.h"
#include "game/core/GameData.h"
#include "game/parking/ParkingControl.h"
#include "game/stations/BuildingControl.h"
#include "game/stations/StickerStation.h"
#include "game/stations/WashParticle.h"

namespace game {

namespace {

constexpr const char* WorkingState = "Working";
constexpr const char* SpeedParameter = "Speed";

template <typename Table>
bool RowSpeed(int level, float& speed) {
    // `speed` is written only when the row exists, so on false the caller keeps the value it
    // passed in.
    const typename Table::Ptr row = Table::Tem(level);
    if (!row) {
        engine::Log::Error(std::string("Can't find ") + Table::TableName + " row for level " +
                           std::to_string(level));
        return false;
    }
    speed = row->speedRatio;
    return true;
}

// The car model's "Body" mesh, wherever the model nests it.
engine::MeshRenderer* BodyMesh(CarItem& car) {
    // A mesh already linked on the car wins; the search by name is only the fallback, and null
    // comes back when neither gives a renderer.
    if (engine::MeshRenderer* known = car.bodyMeshFilter.Get()) return known;
    engine::GameObject* body = car.gameObject().FindInDescendants("Body");
    return body != nullptr ? body->GetComponent<engine::MeshRenderer>() : nullptr;
}

}  // namespace

/* LIFECYCLE */

void Building::Awake() {
    // References already set, for example by scene data, are kept; only the unset ones are looked
    // up.
    if (!control) control = GetComponentInParent<BuildingControl>();
    if (!animator) {
        engine::Animator* a = GetComponent<engine::Animator>();
        animator = a != nullptr ? a : GetComponentInChildren<engine::Animator>(true);
    }
    if (!washParticle) washParticle = GetComponentInChildren<WashParticle>(true);
    allParticles.clear();
    for (engine::ParticleSystem* p : gameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
        allParticles.emplace_back(p);
    if (BuildingName* name = GetComponentInParent<BuildingName>()) buildingNameStr = name->GetBuildingName();
    if (buildingNameStr.empty()) engine::Log::Error("Building: no building name on " + Name());

    GameData::OnBuildingStatusChange.Connect(this, [this] { CheckLevel(); });
    if (BuffManager* buff = BuffManager::Instance()) {
        buff->OnBoostBuffChange.Connect(this, [this](bool) {
            // A disabled station skips the change here and catches up in OnEnable, which applies
            // the speed again.
            if (IsActiveAndEnabled()) ApplySpeed();
        });
    }
    // Set last, so OnEnable does nothing until the group and the animator have been looked up.
    found_ = true;
}

void Building::Start() {
    CheckLevel();
}

void Building::OnEnable() {
    // Enabling runs right after Awake on a fresh object, and again whenever the built look shows again.
    if (!found_) return;
    if (BuildingControl* group = control.Get()) group->AddBuilding(this);
    // currentLevel is -1 until the first CheckLevel, which applies the speed itself, so a fresh
    // station has nothing to apply here.
    if (currentLevel >= 0) ApplySpeed();
}

void Building::OnDisable() {
    // Once off the list, the station is no longer offered cars by Dispatch nor counted among the
    // working ones.
    if (BuildingControl* group = control.Get()) group->RemoveBuilding(this);
}

bool Building::HandleMessage(std::string_view name, std::string_view /*argument*/) {
    if (name == "WorkingEffect") {
        WorkingEffect();
        return true;
    }
    if (name == "WorkingFinish") {
        WorkingFinish();
        return true;
    }
    return false;
}

/* WORK */

void Building::Working(CarItem* carItem) {
    // Dispatch set IsWorking when it sent the car. Without this reset the station would count as
    // busy for good and keep a place in the out-lot reserved.
    if (carItem == nullptr) {
        engine::Log::Error("Building " + buildingNameStr + ": no car arrived");
        IsWorking = false;
        return;
    }
    IsWorking = true;
    washingCarItem = carItem;
    // Dispatch has usually recorded the car already; the group then finds its entry and adds no
    // second one. Passing false never takes back a worked mark.
    if (BuildingControl* group = control.Get()) group->CarInWork(carItem, false);
    engine::GameObject* seat = washCarParent.Get();
    carItem->gameObject().SetParent(seat != nullptr ? seat : &gameObject(), false);
    // The car arrives with whatever local pose it had on the road; these three resets put it
    // exactly on its seat at normal size.
    carItem->transform().SetLocalPosition({0, 0, 0});
    carItem->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
    carItem->transform().SetLocalScale({1, 1, 1});
    if (WashParticle* effect = washParticle.Get()) effect->SetMesh(BodyMesh(*carItem));
    if (engine::Animator* a = animator.Get()) {
        a->Play(WorkingState, 0);
    } else {
        // Without its animation nothing would ever finish the car: do the work at once.
        engine::Log::Error("Building " + buildingNameStr + ": no animator; the car is finished at once");
        // The order matters: WorkingFinish clears washingCarItem, so WorkingEffect after it would
        // find no car.
        WorkingEffect();
        WorkingFinish();
    }
}

void Building::WorkingEffect() {
    CarItem* car = washingCarItem.Get();
    if (car == nullptr) {
        engine::Log::Warning("Building " + buildingNameStr + ": WorkingEffect without a car");
        return;
    }
    // The status and the sticker go on before CarInWork at the end, because that call saves the
    // group's record, which is built from the car as it is at that moment.
    car->ChangeCarStatus(toCarStatus);
    const std::string_view task = TaskEventFor(toCarStatus);
    if (!task.empty()) GameData::FireTaskEvent(task);
    if (toCarStatus == CarStatus::Sticked) {
        if (StickerStation* sticker = Sticker()) car->SetCarSticker(sticker->GetStickerName());
    }
    // From now on a game that ends finds the car in the out-lot, worked.
    if (BuildingControl* group = control.Get()) group->CarInWork(car, true);
}

void Building::WorkingFinish() {
    CarItem* car = washingCarItem.Get();
    // The station lets go of the car before the lot takes it. From here on it counts as idle, even
    // when no car was found or no out-lot exists.
    washingCarItem = nullptr;
    IsWorking = false;
    if (car == nullptr) {
        engine::Log::Warning("Building " + buildingNameStr + ": WorkingFinish without a car");
    } else {
        BuildingControl* group = control.Get();
        ParkingControl* out = group != nullptr ? group->parkingOutTrigger.Get() : nullptr;
        // The car goes to the lot first and leaves the group's record afterwards, so there is no
        // moment when neither of them accounts for it.
        if (out != nullptr) {
            out->EnterTheParking(car);
        } else {
            engine::Log::Error("Building " + buildingNameStr + ": no out-lot for the finished car");
        }
        // The out-lot's record holds it now; a car the lot could not take stays the group's.
        if (group != nullptr && out != nullptr && out->Holds(car)) group->CarOutOfWork(car);
    }
    // The next sticker is loaded only now, since WorkingEffect read the name of the current one
    // for this car. It is loaded even when the car was lost on the way.
    if (toCarStatus == CarStatus::Sticked) {
        if (StickerStation* sticker = Sticker()) sticker->LoadSticker();
    }
}

std::string_view Building::TaskEventFor(CarStatus status) {
    switch (status) {
        case CarStatus::Clean:
            return "WashCar";
        case CarStatus::Painted:
            return "PaintCar";
        case CarStatus::Sticked:
            return "Sticker";
        default:
            // WorkingEffect takes the empty result as "fire nothing".
            return {};
    }
}

StickerStation* Building::Sticker() const {
    // On the station itself or on the workstation object that holds it.
    return GetComponentInParent<StickerStation>();
}

/* SPEED */

void Building::SetSpeed(float speedRatio) {
    for (const engine::Ref<engine::ParticleSystem>& ref : allParticles) {
        // A particle system destroyed since Awake leaves an empty reference in the list and is
        // passed over.
        if (engine::ParticleSystem* p = ref.Get()) p->simulationSpeed = speedRatio;
    }
    if (engine::Animator* a = animator.Get()) a->SetFloat(SpeedParameter, speedRatio);
}

bool Building::GetSpeed(float& speed) const {
    // Before the first CheckLevel no level is stored, so it is read directly; the -1 never reaches
    // a table.
    const int level = currentLevel >= 0 ? currentLevel : ReadLevel();
    bool found = false;
    // The status the station gives also decides which table its speed comes from.
    switch (toCarStatus) {
        case CarStatus::Sticked:
            found = RowSpeed<StickerBuildingTemplate>(level, speed);
            break;
        case CarStatus::Painted:
            found = RowSpeed<PaintBuildingTemplate>(level, speed);
            break;
        case CarStatus::Clean:
            found = RowSpeed<WashBuildingTemplate>(level, speed);
            break;
        default:
            return false;
    }
    if (!found) return false;
    const BuffManager* buff = BuffManager::Instance();
    // The factor is applied to a value fresh from the table, so repeated calls do not pile it up:
    // a row speed of 1.2 gives 1.8 under the boost each time, and 1.2 again after it.
    if (buff != nullptr && buff->IsWorkBoost) speed *= BoostRatio;
    return true;
}

void Building::ApplySpeed() {
    float speed = 1;
    // When no speed is found nothing is set, and the animator and particles keep the one they had.
    if (GetSpeed(speed)) SetSpeed(speed);
}

int Building::ReadLevel() const {
    // A station without a building name works as level 1.
    return buildingNameStr.empty() ? 1 : GameData::GetBuildingLevelData(buildingNameStr);
}

void Building::CheckLevel() {
    const int level = ReadLevel();
    // A status change that leaves the level alone ends here. Starting from -1, a first reading of
    // 1 is stored and applied, and a second reading of 1 does nothing.
    if (level == currentLevel) return;
    // Stored before ApplySpeed, because GetSpeed looks up the row by currentLevel.
    currentLevel = level;
    ApplySpeed();
}

void Building::Reflect(engine::TypeBuilder<Building>& type) {
    // allParticles and found_ are not among the fields; Awake fills them at run time.
    type.Field("startPath", &Building::startPath)
        .Field("animator", &Building::animator)
        .Field("washCarParent", &Building::washCarParent)
        .Field("toCarStatus", &Building::toCarStatus)
        .Field("IsWorking", &Building::IsWorking)
        .Field("control", &Building::control)
        .Field("washParticle", &Building::washParticle)
        .Field("buildingNameStr", &Building::buildingNameStr)
        .Field("currentLevel", &Building::currentLevel)
        .Field("washingCarItem", &Building::washingCarItem);
}

}  // namespace game
