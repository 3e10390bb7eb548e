#include "game/crash/CrashedCarStorage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "game/core/DataManager.h"
#include "game/crash/CrashedCar.h"

namespace game {

namespace {

// Wrecks closer than this (either way, on the pile) may overlap; a wreck lands this much above them.
constexpr float WreckReach = 3.0f;
constexpr float WreckStep = 1.6f;

}  // namespace

int CrashedCarStorage::GetEmptyCount() const {
    return MaxCapacity - CurrentCount - tempMovingCount;
}

void CrashedCarStorage::InitReal() {
    if (storageName.empty()) storageName = DefaultStorageName;
    LoadData();
}

void CrashedCarStorage::LoadData() {
    if (loaded_) return;
    loaded_ = true;
    // A record that does not parse is kept aside by the loader and reads as none: the pile starts empty and
    // its first change writes a fresh record. A missing record is not written now: that could only replace
    // something.
    storageDataEntity = DataManager::LoadData<CrashedCarStorageDataEntity>(storageName);
    storageDataEntity.id = storageName;
    const std::vector<CrashCarData> entries = storageDataEntity.CrashedCarData;
    if (static_cast<int>(entries.size()) > MaxCapacity)
        engine::Log::Warning("CrashedCarStorage '" + storageName + "': " + std::to_string(entries.size()) +
                             " wrecks stored for a pile of " + std::to_string(MaxCapacity) +
                             "; all are kept, and no more come until some are crushed");
    size_t dropped = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const CrashCarData& entry = entries[i];
        // One above the other, each falling onto the ones below; spread over six spots of the drop area, so
        // that a full pile does not come down as one tall tower and spill over the kerbs.
        const size_t n = i - dropped;
        const float height = 2.0f * static_cast<float>(n) + 3.0f;
        const engine::Vec3 spot{dropHalfSize.x * (static_cast<float>(n % 3) - 1.0f), height,
                                dropHalfSize.z * 0.8f * ((n / 3) % 2 == 0 ? -1.0f : 1.0f)};
        CrashedCar* car = CrashedCar::Create(entry.carName, entry.color, &gameObject(), spot,
                                             engine::Random::Range(-40.0f, 40.0f));
        if (car == nullptr) {
            engine::Log::Error("CrashedCarStorage '" + storageName + "': stored wreck " +
                               std::to_string(i + 1) + " ('" + entry.carName + "') is not restored");
            ++dropped;
            continue;
        }
        car->ChangeToRecycleState(this);
        crashedCarList.emplace_back(car);
    }
    Recount();
    // Entries that could not be made leave the record now rather than on the next change.
    if (dropped > 0) SaveData();
}

void CrashedCarStorage::AddCar(CrashedCar* crashCar) {
    if (crashCar == nullptr) return;
    Init();
    const bool held =
        std::any_of(crashedCarList.begin(), crashedCarList.end(),
                    [crashCar](const engine::Ref<CrashedCar>& r) { return r.Get() == crashCar; });
    if (!held) crashedCarList.emplace_back(crashCar);
    SaveData();
    engine::Vec3 spot{engine::Random::Range(-dropHalfSize.x, dropHalfSize.x), dropHeight,
                      engine::Random::Range(-dropHalfSize.z, dropHalfSize.z)};
    // Landing inside another wreck would make the two fly apart: it lands above whatever lies there.
    for (const CrashedCar* other : Cars()) {
        if (other == crashCar) continue;
        const engine::Vec3 at = other->transform().LocalPosition();
        if (std::abs(at.x - spot.x) < WreckReach && std::abs(at.z - spot.z) < WreckReach)
            spot.y = std::max(spot.y, at.y + WreckStep);
    }
    crashCar->DropOnto(this, spot);
}

void CrashedCarStorage::RemoveCar(CrashedCar* crashCar) {
    std::erase_if(crashedCarList, [crashCar](const engine::Ref<CrashedCar>& r) {
        return r.Get() == nullptr || r.Get() == crashCar;
    });
    SaveData();
}

std::vector<CrashedCar*> CrashedCarStorage::Cars() const {
    std::vector<CrashedCar*> cars;
    for (const engine::Ref<CrashedCar>& r : crashedCarList) {
        CrashedCar* car = r.Get();
        if (car != nullptr && !car->IsBroken()) cars.push_back(car);
    }
    return cars;
}

void CrashedCarStorage::SaveData() {
    // Until the stored wrecks are back, the list is not the pile: saving it would drop them.
    if (!loaded_) return;
    storageDataEntity.id = storageName;
    storageDataEntity.CrashedCarData.clear();
    for (const engine::Ref<CrashedCar>& r : crashedCarList) {
        const CrashedCar* car = r.Get();
        if (car == nullptr) {
            engine::Log::Warning("carItem is null");
            continue;
        }
        storageDataEntity.CrashedCarData.push_back({car->gameObject().Name(), car->GetMatColor()});
    }
    Recount();
    // Committed with the frame: a wreck broken into a part leaves the pile in the commit that stores the
    // part.
    storageDataEntity.Store();
}

void CrashedCarStorage::Recount() {
    CurrentCount = static_cast<int>(Cars().size());
    EmptyCount = GetEmptyCount();
    OnStorageCountChange.Raise();
}

void CrashedCarStorage::Reflect(engine::TypeBuilder<CrashedCarStorage>& type) {
    type.Base<StorageBase>()
        .Field("storageName", &CrashedCarStorage::storageName)
        .Field("isInputStorage", &CrashedCarStorage::isInputStorage)
        .Field("crashedCarList", &CrashedCarStorage::crashedCarList)
        .Field("dropHalfSize", &CrashedCarStorage::dropHalfSize)
        .Field("dropHeight", &CrashedCarStorage::dropHeight);
}

}  // namespace game
