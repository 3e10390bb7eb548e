#include "game/junkyard/Destroyer.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/buildings/BuildingName.h"
#include "game/cars/CarItem.h"
#include "game/cars/CarPath.h"
#include "game/cars/TestCarMove.h"
#include "game/core/DataManager.h"
#include "game/core/GameData.h"
#include "game/core/PrefKeys.h"
#include "game/core/StorageDataEntity.h"
#include "game/core/TansyUtils.h"
#include "game/currency/MoneySpawn.h"
#include "game/parking/ParkingControl.h"
#include "game/parking/StoredCar.h"

namespace game {

namespace {

bool Holds(const std::vector<engine::Ref<CarItem>>& cars, const CarItem* car) {
    return std::any_of(cars.begin(), cars.end(),
                       [car](const engine::Ref<CarItem>& r) { return r.Get() == car; });
}

}  // namespace

void Destroyer::Start() {
    GameData::OnBuildingStatusChange.Connect(this, [this] { ShowByBuildingState(); });
    ShowByBuildingState();
    if (engine::SpriteRenderer* bar = mProgressImage.Get()) bar->fillAmount = 0;
    TansyUtils::DelayAction([this] { LoadData(); }, ParkingControl::LoadDelay, this);
}

void Destroyer::ShowByBuildingState() {
    if (mBuiltOnlyGo.empty()) return;
    BuildingName* name = gameObject().GetComponent<BuildingName>();
    // A crusher without a building name is a bare machine (tests, a prop): always built.
    const bool built =
        name == nullptr || GameData::GetBuildingData(name->GetBuildingName()) == BuildingStatus::Builded;
    for (const engine::Ref<engine::GameObject>& ref : mBuiltOnlyGo) {
        if (engine::GameObject* go = ref.Get()) go->SetActive(built);
    }
}

int Destroyer::CarsInside() const {
    int alive = 0;
    for (const engine::Ref<CarItem>& r : onTheWay_)
        alive += r.GetAlive() != nullptr ? 1 : 0;
    for (const engine::Ref<CarItem>& r : mWaitingCars)
        alive += r.GetAlive() != nullptr ? 1 : 0;
    return alive;
}

void Destroyer::AddDestoryCar(CarItem* car) {
    if (car == nullptr) return;
    if (Holds(onTheWay_, car) || Holds(mWaitingCars, car)) {
        engine::Log::Warning("Destroyer: '" + car->gameObject().Name() + "' is already in the crusher");
        return;
    }
    car->IsInTruck = false;
    car->IsWaitingForTransfer = false;
    car->IsMoving = true;
    const engine::Ref<CarItem> ref(car);
    onTheWay_.push_back(ref);
    movingCar = static_cast<int>(onTheWay_.size());
    SetDoor();
    // The crusher's from now on (the trailer that gave it off forgets it in this same frame).
    SaveData();

    TestCarMove* mover = car->gameObject().GetComponent<TestCarMove>();
    if (mover == nullptr) mover = car->gameObject().AddComponent<TestCarMove>();
    const engine::Ref<Destroyer> self(this);
    // Without a route the drive ends inside this call; the car still arrives through the same path.
    mover->MovePath(movingCarPath.Get(), [self, ref] {
        if (Destroyer* d = self.Get()) d->Arrived(ref);
    });
}

void Destroyer::Arrived(const engine::Ref<CarItem>& ref) {
    const auto it = std::find_if(onTheWay_.begin(), onTheWay_.end(),
                                 [&ref](const engine::Ref<CarItem>& r) { return r.Id() == ref.Id(); });
    if (it == onTheWay_.end()) return;
    onTheWay_.erase(it);
    if (CarItem* car = ref.GetAlive()) {
        // Inside the hall, the car belongs to the crusher: it goes when the crusher goes.
        car->gameObject().SetParent(&gameObject(), true);
        car->gameObject().SetActive(false);
        mWaitingCars.push_back(ref);
    }
    movingCar = static_cast<int>(onTheWay_.size());
    SetDoor();
}

void Destroyer::ForgetLostCars() {
    const auto gone = [](const engine::Ref<CarItem>& r) { return r.GetAlive() == nullptr; };
    const size_t before = onTheWay_.size();
    const size_t waiting = mWaitingCars.size();
    onTheWay_.erase(std::remove_if(onTheWay_.begin(), onTheWay_.end(), gone), onTheWay_.end());
    if (onTheWay_.size() != before) {
        movingCar = static_cast<int>(onTheWay_.size());
        SetDoor();
    }
    // The car under the press stays first even when lost, so that its slot still takes its working time
    // and pays nothing; only the cars behind it are dropped at once.
    if (mWaitingCars.size() > 1) {
        mWaitingCars.erase(std::remove_if(mWaitingCars.begin() + 1, mWaitingCars.end(), gone),
                           mWaitingCars.end());
    }
    if (!isWorking && !mWaitingCars.empty() && gone(mWaitingCars.front()))
        mWaitingCars.erase(mWaitingCars.begin());
    if (onTheWay_.size() != before || mWaitingCars.size() != waiting) SaveData();
}

void Destroyer::SetDoor() {
    if (engine::Animator* door = mDoorAnimator.Get()) door->SetBool("IsOpen", movingCar != 0);
}

void Destroyer::Update() {
    ForgetLostCars();
    if (isWorking) {
        const engine::Runtime* rt = engine::Runtime::Current();
        currentWorkingTime += rt != nullptr ? rt->clock().DeltaTime() : 0.0f;
        if (currentWorkingTime > workingTime) FinishWorking();
    }
    if (!isWorking && !mWaitingCars.empty()) StartWorking();
    if (engine::SpriteRenderer* bar = mProgressImage.Get())
        bar->fillAmount = workingTime > 0 ? std::clamp(currentWorkingTime / workingTime, 0.0f, 1.0f) : 0.0f;
}

void Destroyer::StartWorking() {
    currentWorkingTime = 0;
    isWorking = true;
    if (engine::ParticleSystem* smoke = workingSmokeParticle.Get()) smoke->Play();
    if (engine::Animator* press = mWorkingAnimator.Get()) press->SetBool("Working", true);
}

void Destroyer::FinishWorking() {
    isWorking = false;
    if (engine::ParticleSystem* smoke = workingSmokeParticle.Get()) smoke->Stop();
    if (engine::Animator* press = mWorkingAnimator.Get()) press->SetBool("Working", false);
    currentWorkingTime = 0;
    if (mWaitingCars.empty()) return;
    const engine::Ref<CarItem> ref = mWaitingCars.front();
    // Out of the queue before anything else: whatever happens next, this car is paid for once.
    mWaitingCars.erase(mWaitingCars.begin());
    CarItem* car = ref.GetAlive();
    if (car == nullptr) return;
    const engine::GameObject* at = mMoneyTrans.Get();
    MoneySpawn::SpawnMoney(car->GetDestoryPrice(), at != nullptr ? &at->transform() : &transform(), false);
    GameData::FireTaskEvent("Destroy");
    if (engine::Runtime* rt = engine::Runtime::Current()) rt->Destroy(&car->gameObject());
    // Paid for: out of the record in the frame its money drops.
    SaveData();
}

/* RECORDS */

std::string Destroyer::RecordKey() const {
    BuildingName* name = gameObject().GetComponent<BuildingName>();
    if (name == nullptr || name->GetBuildingName().empty()) return {};
    return PrefKeys::CrusherCars(name->GetBuildingName());
}

void Destroyer::LoadData() {
    if (loaded_) return;
    loaded_ = true;
    const std::string key = RecordKey();
    if (key.empty()) return;
    const StorageDataEntity record = DataManager::LoadData<StorageDataEntity>(key);
    size_t index = 0;
    for (const CarData& entry : record.CarData) {
        const std::string where =
            "Destroyer '" + key + "': stored car " + std::to_string(++index) + " ('" + entry.carName + "')";
        CarItem* car = StoredCar::Make(entry, &gameObject(), where);
        if (car == nullptr) continue;
        // As a car that has driven in: hidden inside, waiting its turn.
        car->IsInTruck = false;
        car->IsWaitingForTransfer = false;
        car->IsMoving = false;
        car->gameObject().SetActive(false);
        mWaitingCars.emplace_back(car);
    }
    // Nothing is written: the record holds exactly these cars (and any it could not make) until it changes.
}

void Destroyer::SaveData() {
    if (!loaded_) LoadData();
    const std::string key = RecordKey();
    if (key.empty()) return;
    StorageDataEntity record;
    record.id = key;
    for (const auto* list : {&mWaitingCars, &onTheWay_}) {
        for (const engine::Ref<CarItem>& ref : *list) {
            if (const CarItem* car = ref.GetAlive()) record.CarData.push_back(StoredCar::Entry(*car));
        }
    }
    // Without a commit of its own, as the lots: a car handed over commits on both sides in one frame.
    record.Store();
}

void Destroyer::Reflect(engine::TypeBuilder<Destroyer>& type) {
    type.Field("movingCarPath", &Destroyer::movingCarPath)
        .Field("mMoneyTrans", &Destroyer::mMoneyTrans)
        .Field("workingTime", &Destroyer::workingTime)
        .Field("isWorking", &Destroyer::isWorking)
        .Field("mWaitingCars", &Destroyer::mWaitingCars)
        .Field("mWorkingAnimator", &Destroyer::mWorkingAnimator)
        .Field("mDoorAnimator", &Destroyer::mDoorAnimator)
        .Field("mProgressImage", &Destroyer::mProgressImage)
        .Field("workingSmokeParticle", &Destroyer::workingSmokeParticle)
        .Field("movingCar", &Destroyer::movingCar)
        .Field("currentWorkingTime", &Destroyer::currentWorkingTime)
        .Field("mBuiltOnlyGo", &Destroyer::mBuiltOnlyGo);
}

}  // namespace game
