#include "game/vehicles/TruckControl.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "game/buildings/BuildingName.h"
#include "game/cars/CarItem.h"
#include "game/core/DataManager.h"
#include "game/core/GameData.h"
#include "game/core/PrefKeys.h"
#include "game/core/StorageDataEntity.h"
#include "game/core/TansyUtils.h"
#include "game/monetization/IapManager.h"
#include "game/parking/ParkingControl.h"
#include "game/parking/StoredCar.h"
#include "game/vehicles/TruckHead.h"
#include "game/vehicles/TruckTrailer.h"

namespace game {

namespace {

// The shop's name from its BuildingName, or else from `fallback`, finding the shop of that name when the
// reference is unset.
std::string ResolveShop(engine::Ref<BuildingName>& shop, const std::string& fallback) {
    if (BuildingName* named = shop.Get()) {
        const std::string& name = named->GetBuildingName();
        if (!name.empty()) return name;
    }
    if (engine::Runtime* rt = engine::Runtime::Current()) {
        for (BuildingName* b : rt->FindObjectsOfType<BuildingName>(true)) {
            if (b->GetBuildingName() == fallback) {
                shop = b;
                break;
            }
        }
    }
    return fallback;
}

}  // namespace

void TruckControl::Awake() {
    buildingNameStr = ResolveShop(truckShopBuildingName, buildingNameStr);
    truckLevel = ReadShopLevel();
    GameData::OnBuildingStatusChange.Connect(this, [this] { ChangeTruck(); });
    if (IapManager* iap = IapManager::Instance()) {
        iap->OnIapStatusChanged.Connect(this, [this] { OnIapStatusChanged(); });
    }
    LoadTruck();
    // A pack restored before this truck woke has raised its event already.
    if (IapManager* iap = IapManager::Instance(); iap != nullptr && iap->IsBuyTruck()) ApplyTruckPack();
}

void TruckControl::Start() {
    // As the lots: the catalogue and the truck of the level are ready by then.
    TansyUtils::DelayAction([this] { LoadData(); }, ParkingControl::LoadDelay, this);
}

void TruckControl::LoadData() {
    if (loaded_) return;
    loaded_ = true;
    const StorageDataEntity record = DataManager::LoadData<StorageDataEntity>(PrefKeys::TrailerCars);
    if (record.CarData.empty()) return;
    engine::GameObject* truck = mCurrentTruckGo.Get();
    TruckTrailer* trailer = truck != nullptr ? truck->GetComponentInChildren<TruckTrailer>(true) : nullptr;
    if (trailer == nullptr) {
        engine::Log::Error("TruckControl on '" + Name() + "': no trailer to seat the " +
                           std::to_string(record.CarData.size()) + " stored cars on; they stay stored");
        return;
    }
    size_t index = 0;
    for (const CarData& entry : record.CarData) {
        const std::string where = "TruckControl '" + std::string(PrefKeys::TrailerCars) + "': stored car " +
                                  std::to_string(++index) + " ('" + entry.carName + "')";
        if (CarItem* car = StoredCar::Make(entry, nullptr, where)) trailer->SeatRestored(car);
    }
    // Nothing is written: the record holds exactly these cars (and any it could not make) until it changes.
}

void TruckControl::SaveData() {
    if (!loaded_) LoadData();
    StorageDataEntity record;
    record.id = PrefKeys::TrailerCars;
    std::vector<TruckTrailer*> trailers = gameObject().GetComponentsInChildren<TruckTrailer>(true);
    engine::GameObject* truck = mCurrentTruckGo.Get();
    if (TruckTrailer* shown =
            truck != nullptr ? truck->GetComponentInChildren<TruckTrailer>(true) : nullptr) {
        std::erase(trailers, shown);
        trailers.insert(trailers.begin(), shown);
    }
    for (const TruckTrailer* trailer : trailers) {
        for (const CarItem* car : trailer->CarsAboard())
            record.CarData.push_back(StoredCar::Entry(*car));
    }
    // Without a commit of its own, as the lots: a car handed over commits on both sides in one frame.
    record.Store();
}

int TruckControl::ReadShopLevel() const {
    return GameData::GetBuildingLevelData(buildingNameStr);
}

engine::GameObject* TruckControl::TruckFor(int level) const {
    if (allTrucks.empty()) return nullptr;
    const int count = static_cast<int>(allTrucks.size());
    if (level < 1 || level > count) {
        engine::Log::Error("TruckControl on '" + Name() + "': no truck for level " + std::to_string(level) +
                           " of " + buildingNameStr + " (" + std::to_string(count) + " trucks)");
    }
    return allTrucks[static_cast<size_t>(std::clamp(level, 1, count) - 1)].Get();
}

TruckHead* TruckControl::CurrentTruckHead() const {
    engine::GameObject* truck = mCurrentTruckGo.Get();
    return truck != nullptr ? truck->GetComponentInChildren<TruckHead>(true) : nullptr;
}

void TruckControl::LoadTruck() {
    engine::GameObject* show = TruckFor(truckLevel);
    for (const auto& truck : allTrucks) {
        if (engine::GameObject* go = truck.Get(); go != nullptr && go != show) go->SetActive(false);
    }
    if (show == nullptr) {
        engine::Log::Error("TruckControl on '" + Name() + "': no truck to show");
        mCurrentTruckGo = nullptr;
        return;
    }
    show->SetActive(true);
    mCurrentTruckGo = show;
}

void TruckControl::ChangeTruck() {
    const int level = ReadShopLevel();
    if (level == truckLevel) return;
    engine::GameObject* next = TruckFor(level);
    if (next == nullptr) return;
    truckLevel = level;
    engine::GameObject* old = mCurrentTruckGo.Get();
    if (next == old) return;

    // Where the player drives now: the old tractor, else the old truck object. The truck objects stay where
    // the scene put them; their tractors are what moves.
    const TruckHead* oldHead = CurrentTruckHead();
    const engine::GameObject* oldPlace = oldHead != nullptr ? &oldHead->gameObject() : old;
    const engine::Vec3 position = oldPlace ? oldPlace->transform().Position() : next->transform().Position();
    const engine::Quat rotation = oldPlace ? oldPlace->transform().Rotation() : next->transform().Rotation();
    // A truck parked away while the player drives another vehicle stays parked, and leaves the camera alone.
    const bool parked = oldHead != nullptr && !oldHead->isControl;

    TruckHead* head = next->GetComponentInChildren<TruckHead>(true);
    if (old != nullptr) old->SetActive(false);
    if (head != nullptr && parked) head->ParkAt(position, rotation);
    next->SetActive(true);
    mCurrentTruckGo = next;

    engine::GameObject* effectParent = next;
    if (head != nullptr) {
        if (!parked) head->StartControlAt(position, rotation);
        effectParent = &head->gameObject();
    } else if (oldPlace != nullptr) {
        next->transform().SetPositionAndRotation(position, rotation);
    }
    // The cars ride on: onto the new trailer, now that it hangs where the old one did.
    TruckTrailer* from = old != nullptr ? old->GetComponentInChildren<TruckTrailer>(true) : nullptr;
    if (TruckTrailer* to = next->GetComponentInChildren<TruckTrailer>(true); from != nullptr && to != nullptr)
        to->TakeOverCars(*from);
    if (TansyUtils::InstantiateTemplate(LevelUpEffect, effectParent) == nullptr) {
        engine::Log::Warning(std::string("TruckControl: no effect '") + LevelUpEffect +
                             "'; the swap goes on without it");
    }
}

void TruckControl::OnIapStatusChanged() {
    IapManager* iap = IapManager::Instance();
    if (iap != nullptr && iap->IsBuyTruck()) ApplyTruckPack();
}

void TruckControl::ApplyTruckPack() {
    // The pack gives at least its level; a shop already past it keeps its own.
    if (ReadShopLevel() < TruckPackLevel) {
        GameData::SetBuildingLevelData(buildingNameStr, TruckPackLevel);
        // The shop's own pads and the display read the new level too.
        GameData::OnBuildingStatusChange.Raise();
    }
    ChangeTruck();
}

void TruckControl::Reflect(engine::TypeBuilder<TruckControl>& type) {
    type.Field("allTrucks", &TruckControl::allTrucks)
        .Field("truckShopBuildingName", &TruckControl::truckShopBuildingName)
        .Field("buildingNameStr", &TruckControl::buildingNameStr)
        .Field("truckLevel", &TruckControl::truckLevel)
        .Field("mCurrentTruckGo", &TruckControl::mCurrentTruckGo);
}

}  // namespace game
