/*
 * Sorts the scene's prefab paths into unlocked, locked and task-locked lists and makes cars from
 * them. LoadOneClass does the sorting and also fills the name dictionary, which serves requests
 * for a given model. Random requests pick a path from the per-class lists instead; both kinds end
 * in Make, which clones the prefab, names it and puts it into the runtime. The building's level
 * decides which classes the random picks look at, and signals from GameData keep the level and the
 * lists current.
 */
#include "game/cars/PreparedCarControl.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"
#include "game/cars/CarItem.h"
#include "game/config/CarTemplate.h"
#include "game/config/CarTemplateB.h"
#include "game/config/CarTemplateC.h"
#include "game/config/ConfigVariant.h"
#include "game/core/GameData.h"

namespace game {

// The result is not cached: each call searches the runtime, and there is none without a runtime.
PreparedCarControl* PreparedCarControl::Instance() {
    const engine::Runtime* rt = engine::Runtime::Current();
    return rt ? rt->FindObjectOfType<PreparedCarControl>(true) : nullptr;
}

void PreparedCarControl::Awake() {
    GameData::OnBuildingStatusChange.Connect(this, [this] { OnBuildStatusChange(); });
    GameData::OnCarUnlock.Connect(this, [this] { RefreshData(); });
    OnBuildStatusChange();
    LoadData();
}

// "Entities/Prefabs/CarLot/StandInCar" gives "StandInCar"; a path without a slash is already the
// model name.
std::string PreparedCarControl::ModelOfPath(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Gives the member list itself, so that LoadOneClass can edit it in place. Callers here
// dereference the result unchecked and must keep to classes 0 to 5.
std::vector<std::string>* PreparedCarControl::LockedList(int classNo) {
    switch (classNo) {
        case 0:
            return &mClass0Cars;
        case 1:
            return &mClass1Cars;
        case 2:
            return &mClass2Cars;
        case 3:
            return &mClass3Cars;
        case 4:
            return &mClass4Cars;
        case 5:
            return &mClass5Cars;
        default:
            return nullptr;
    }
}

std::vector<std::string>* PreparedCarControl::UnlockedList(int classNo) {
    switch (classNo) {
        case 0:
            return &mClass0UnlockedCars;
        case 1:
            return &mClass1UnlockedCars;
        case 2:
            return &mClass2UnlockedCars;
        case 3:
            return &mClass3UnlockedCars;
        case 4:
            return &mClass4UnlockedCars;
        case 5:
            return &mClass5UnlockedCars;
        default:
            return nullptr;
    }
}

void PreparedCarControl::LoadData() {
    mTaskLockedCars.clear();
    for (int c = 0; c <= 5; ++c)
        UnlockedList(c)->clear();
    // Class 0 is loaded with unlockAll, so its models become unlocked without asking GameData.
    LoadOneClass(mClass0Cars, mClass0UnlockedCars, true);
    for (int c = 1; c <= 5; ++c)
        LoadOneClass(*LockedList(c), *UnlockedList(c), false);
    loaded_ = true;
}

void PreparedCarControl::RefreshData() {
    mTaskLockedCars.clear();
    // Starts at 1 because loading has already unlocked the whole of class 0.
    for (int c = 1; c <= 5; ++c)
        LoadOneClass(*LockedList(c), *UnlockedList(c), false);
}

// Splits one class in place. If `lockedCar` holds P/a, P/b and P/c, with a unlocked and b
// task-locked, then P/a moves to `unlockCar`, P/b to mTaskLockedCars, and only P/c stays.
void PreparedCarControl::LoadOneClass(std::vector<std::string>& lockedCar,
                                      std::vector<std::string>& unlockCar, bool unlockAll) {
    // The factory body is not a catalogue car: listed in a class it would be sold and stored like one.
    std::erase_if(lockedCar, [](const std::string& path) {
        if (ModelOfPath(path) != FactoryBody) return false;
        engine::Log::Error(std::string("PreparedCarControl: '") + FactoryBody +
                           "' is the factory's body, not a catalogue car; left out");
        return true;
    });
    for (const std::string& path : lockedCar) {
        const std::string model = ModelOfPath(path);
        if (unlockAll || GameData::IsUnlockedCar(model)) {
            // Keeps a path listed twice from entering the unlocked list twice, which would double
            // its chance in a random pick.
            if (std::find(unlockCar.begin(), unlockCar.end(), path) == unlockCar.end())
                unlockCar.push_back(path);
        }
        // Entered for locked models too, so CreateCarByName can make a car the player has not
        // unlocked. If two paths end in the same name, the one loaded later wins.
        mCarNameDict[model] = path;
    }
    // Removed in a separate pass, since erasing inside the loop above would invalidate its
    // iterators.
    std::erase_if(lockedCar, [&](const std::string& path) {
        return std::find(unlockCar.begin(), unlockCar.end(), path) != unlockCar.end();
    });
    for (const std::string& path : lockedCar) {
        const auto row = ConfigVariant::Tem<CarTemplate, CarTemplateB, CarTemplateC>(ModelOfPath(path));
        // A model without a table row does not count as task-locked and stays in the locked list.
        if (row && row->isTaskLock) mTaskLockedCars.push_back(path);
    }
    std::erase_if(lockedCar, [&](const std::string& path) {
        return std::find(mTaskLockedCars.begin(), mTaskLockedCars.end(), path) != mTaskLockedCars.end();
    });
}

void PreparedCarControl::OnBuildStatusChange() {
    level = GameData::GetBuildingLevelData(buildingName);
}

// At level 3, r below 40 gives class 0 or 1 by `half` (20% each), 40 to 69 class 2 (30%), 70 to 94
// class 3 (25%) and 95 to 99 class 4 (5%). Levels 1 and 2 ignore r, and a level outside 1 to 5
// gives class 0.
int PreparedCarControl::ChooseClass(int lvl, int half, int third, int r) {
    switch (lvl) {
        case 1:
            return half;
        case 2:
            return third;
        case 3:
            if (r < 40) return half;
            if (r < 70) return 2;
            if (r < 95) return 3;
            return 4;
        case 4:
            if (r < 40) return 2;
            if (r < 70) return 3;
            if (r < 90) return 4;
            return 5;
        case 5:
            if (r < 10) return 2;
            if (r < 60) return 3;
            if (r < 80) return 4;
            return 5;
        default:
            return 0;
    }
}

engine::GameObject* PreparedCarControl::GetRandomUnlockCarBylevel() {
    if (!loaded_) LoadData();
    // The three numbers are drawn whatever the level, though ChooseClass may use only one of them.
    // The upper bound is excluded, so r runs from 0 to 99.
    const int half = engine::Random::Range(0, 2);
    const int third = engine::Random::Range(0, 3);
    const int r = engine::Random::Range(0, 100);
    // An empty class falls back to the next lower one: at level 5 with r = 85 the search starts at
    // class 5 and goes on to 4, 3 and so on down to 0.
    for (int c = ChooseClass(level, half, third, r); c >= 0; --c) {
        const std::vector<std::string>& list = *UnlockedList(c);
        if (list.empty()) continue;
        const std::string& path =
            list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
        // With setStatus false, Make ignores the Dirty passed here and sets no status on the car.
        return Make(path, nullptr, CarStatus::Dirty, false);
    }
    engine::Log::Error("PreparedCarControl: no unlocked car in any class (class 0 holds none)");
    return nullptr;
}

engine::GameObject* PreparedCarControl::GetRandomLockedCarByLevel() {
    if (!loaded_) LoadData();
    if (!GameData::IsCanLoadNewLockedCar()) return nullptr;
    // Keeps the LockedList call below within its range. Class 0 is not searched, as the loop stops
    // at 1.
    if (level < 1 || level > 5) return nullptr;
    const std::string* found = nullptr;
    while (true) {
        const std::vector<std::string>& list = *LockedList(level);
        if (!list.empty()) {
            found = &list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
            break;
        }
        if (level <= 1) break;
        --level;
    }
    // Leaves before the flag is cleared, so a search that finds nothing does not use up the chance
    // of a locked car.
    if (found == nullptr) return nullptr;
    GameData::SetIsCanLoadNewLockedCar(false);
    // The model stays in its locked list; making this car does not unlock it.
    return Make(*found, nullptr, CarStatus::Dirty, false);
}

const engine::GameObject* PreparedCarControl::GetCarByName(const std::string& carName) const {
    const auto it = mCarNameDict.find(carName);
    if (it == mCarNameDict.end()) {
        engine::Log::Error("GetCarByName error, carName = " + carName);
        return nullptr;
    }
    if (const engine::GameObject* t = engine::Resources::LoadPrefab(it->second)) return t;
    return engine::Resources::LoadPrefab(StandInCar);
}

CarItem* PreparedCarControl::CreateCarByName(const std::string& carName, CarStatus status,
                                             engine::GameObject* parent, const std::string& stickerName) {
    if (!loaded_) LoadData();
    if (GetCarByName(carName) == nullptr) return nullptr;
    // The check above has proved that the name is a key, so operator[] cannot insert an empty path
    // here.
    engine::GameObject* go = Make(mCarNameDict[carName], parent, status, true);
    CarItem* car = go ? go->GetComponent<CarItem>() : nullptr;
    // The sticker is applied after Make has set the status; for another status the name is
    // ignored.
    if (car != nullptr && status == CarStatus::Sticked && !stickerName.empty())
        car->SetCarSticker(stickerName);
    return car;
}

engine::GameObject* PreparedCarControl::Make(const std::string& path, engine::GameObject* parent,
                                             CarStatus status, bool setStatus) {
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr) return nullptr;
    const std::string model = ModelOfPath(path);
    const engine::GameObject* prefab = engine::Resources::LoadPrefab(path);
    if (prefab == nullptr) {
        // Only the prefab is replaced. The car still gets the requested model's name, and so reads
        // that model's table row.
        engine::Log::Warning("PreparedCarControl: no prefab '" + path + "'; '" + model + "' is made from " +
                             StandInCar);
        prefab = engine::Resources::LoadPrefab(StandInCar);
        if (prefab == nullptr) return nullptr;
    }
    // Named and completed before it wakes: the car reads its table row by its name on waking.
    std::unique_ptr<engine::GameObject> copy = rt->CloneDetached(*prefab);
    copy->SetName(model);
    // A prefab without a CarItem gets one here, so that CreateCarByName finds the component to
    // return.
    if (copy->GetComponent<CarItem>() == nullptr) copy->AddComponent<CarItem>();
    // Ownership moves into the runtime; `go` is a plain pointer that the caller must not delete.
    engine::GameObject* go = rt->Adopt(std::move(copy), nullptr, parent);
    if (go == nullptr) return nullptr;
    if (setStatus) {
        if (CarItem* car = go->GetComponent<CarItem>()) car->SetCarStatus(status);
    }
    return go;
}

// The name dictionary and the loaded_ flag are left out: LoadData sets both from the path lists.
void PreparedCarControl::Reflect(engine::TypeBuilder<PreparedCarControl>& type) {
    type.Field("buildingName", &PreparedCarControl::buildingName)
        .Field("mClass0Cars", &PreparedCarControl::mClass0Cars)
        .Field("mClass1Cars", &PreparedCarControl::mClass1Cars)
        .Field("mClass2Cars", &PreparedCarControl::mClass2Cars)
        .Field("mClass3Cars", &PreparedCarControl::mClass3Cars)
        .Field("mClass4Cars", &PreparedCarControl::mClass4Cars)
        .Field("mClass5Cars", &PreparedCarControl::mClass5Cars)
        .Field("mTaskLockedCars", &PreparedCarControl::mTaskLockedCars)
        .Field("mClass0UnlockedCars", &PreparedCarControl::mClass0UnlockedCars)
        .Field("mClass1UnlockedCars", &PreparedCarControl::mClass1UnlockedCars)
        .Field("mClass2UnlockedCars", &PreparedCarControl::mClass2UnlockedCars)
        .Field("mClass3UnlockedCars", &PreparedCarControl::mClass3UnlockedCars)
        .Field("mClass4UnlockedCars", &PreparedCarControl::mClass4UnlockedCars)
        .Field("mClass5UnlockedCars", &PreparedCarControl::mClass5UnlockedCars)
        .Field("level", &PreparedCarControl::level);
}

}  // namespace game
