/*
 * Fills a truck's cargo list with random wrecks and moves them on to the pile. It keeps no state
 * of its own: the list belongs to the caller, and references in it whose wreck is gone are
 * tolerated, being skipped when counting and removed when unloading.
 */
#include "game/crash/CrashCarCargo.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/config/AIRacingTemplate.h"
#include "game/core/GameData.h"
#include "game/core/TansyUtils.h"
#include "game/crash/CrashedCar.h"
#include "game/crash/CrashedCarStorage.h"

namespace game::CrashCarCargo {

bool CrashGroundBuilt() {
    return GameData::GetBuildingData(CrashGroundBuilding) == BuildingStatus::Builded;
}

void Load(std::vector<engine::Ref<CrashedCar>>& cargo, engine::GameObject* mount, int number) {
    cargo.clear();
    for (int i = 0; i < number; ++i) {
        const int level = TansyUtils::RandomInt(1, 80);
        const auto row = AIRacingTemplate::Tem(std::to_string(level));
        if (!row) {
            engine::Log::Error("CrashCarCargo: no AIRacingTemplate row " + std::to_string(level) +
                               "; no wreck");
            // A failed slot is not refilled: with three wrecks asked for and the middle one
            // failing, the other two hang at heights 0 and 2.5.
            continue;
        }
        CrashedCar* car =
            CrashedCar::Create(row->name, row->color, mount, {0, 1.25f * static_cast<float>(i), 0},
                               engine::Random::Range(-40.0f, 40.0f));
        if (car != nullptr) cargo.emplace_back(car);
    }
}

bool UnloadWhileRoom(std::vector<engine::Ref<CrashedCar>>& cargo, CrashedCarStorage* pile) {
    std::erase_if(cargo, [](const engine::Ref<CrashedCar>& r) { return r.Get() == nullptr; });
    // Dead references are gone by now, so front() gives a live wreck. Room is asked for again on
    // each pass because AddCar updates the pile's count: three wrecks and two free places move two
    // and return false.
    while (pile != nullptr && !cargo.empty() && pile->GetEmptyCount() > 0) {
        CrashedCar* car = cargo.front().Get();
        cargo.erase(cargo.begin());
        pile->AddCar(car);
    }
    return cargo.empty();
}

int Aboard(const std::vector<engine::Ref<CrashedCar>>& cargo) {
    int n = 0;
    for (const engine::Ref<CrashedCar>& r : cargo)
        n += r.Get() != nullptr ? 1 : 0;
    return n;
}

}  // namespace game::CrashCarCargo
