/*
 * Turns the BuildingLockStatus objects under a lot's root into the list of routes its cars can
 * use, and answers questions about where a car stands in that list. The functions are stateless:
 * the caller keeps the result of Collect and passes it to UsableRoutes again whenever a space may
 * have changed. SpaceOf and NumberOf find a car by its place in the object hierarchy, so they hold
 * only while cars are parented under their routes.
 */
#include "game/parking/LotSpaces.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/buildings/BuildingLockStatus.h"
#include "game/buildings/BuildingName.h"
#include "game/cars/CarPath.h"
#include "game/core/GameData.h"

namespace game {

namespace {

// The lock's own name wins; the BuildingName component is asked only when that is empty. With
// neither, the result is an empty string.
std::string SpaceName(BuildingLockStatus& lock) {
    if (!lock.GetBuildingNameStr().empty()) return lock.GetBuildingNameStr();
    if (BuildingName* name = lock.GetComponent<BuildingName>()) return name->GetBuildingName();
    return {};
}

}  // namespace

std::vector<engine::Ref<BuildingLockStatus>> LotSpaces::Collect(engine::GameObject& root) {
    std::vector<engine::Ref<BuildingLockStatus>> out;
    for (BuildingLockStatus* lock : root.GetComponentsInChildren<BuildingLockStatus>(true))
        out.emplace_back(lock);
    return out;
}

// The position in the result is what NumberOf counts from, so numbers cover usable routes only:
// with A and C bought and B between them not, A is 1 and C is 2.
std::vector<engine::Ref<CarPath>> LotSpaces::UsableRoutes(
    const std::vector<engine::Ref<BuildingLockStatus>>& spaces, const std::string& lot) {
    std::vector<engine::Ref<CarPath>> out;
    for (const auto& ref : spaces) {
        BuildingLockStatus* lock = ref.Get();
        if (lock == nullptr || !lock->gameObject().ActiveInHierarchy()) continue;
        if (GameData::GetBuildingData(SpaceName(*lock)) != BuildingStatus::Builded) continue;
        CarPath* route = lock->gameObject().GetComponentInChildren<CarPath>(true);
        if (route == nullptr) {
            engine::Log::Warning(lot + ": the space '" + lock->Name() + "' has no CarPath; it is not used");
            continue;
        }
        out.emplace_back(route);
    }
    return out;
}

engine::Quat LotSpaces::ParkedRotation(const CarPath& route) {
    const std::vector<engine::GameObject*> points = route.Points();
    if (points.size() < 2) return engine::Quat(1, 0, 0, 0);
    const engine::Vec3 d =
        points.back()->transform().LocalPosition() - points[points.size() - 2]->transform().LocalPosition();
    // A last leg with almost no horizontal length gives no heading, so the car keeps the identity
    // rotation.
    if (std::abs(d.x) + std::abs(d.z) < 1e-4f) return engine::Quat(1, 0, 0, 0);
    // Yaw is measured from +z towards +x, and height is ignored: a leg of (1, 0, 0) gives 90
    // degrees, (0, 0, 1) gives 0.
    return engine::math::Euler(engine::Vec3(0, glm::degrees(std::atan2(d.x, d.z)), 0));
}

engine::GameObject* LotSpaces::SpaceOf(const engine::GameObject& car,
                                       const std::vector<engine::Ref<CarPath>>& routes) {
    for (const auto& ref : routes) {
        CarPath* route = ref.Get();
        if (route == nullptr || !car.IsChildOf(&route->gameObject())) continue;
        if (BuildingLockStatus* space = route->gameObject().GetComponentInParent<BuildingLockStatus>())
            return &space->gameObject();
        return &route->gameObject();
    }
    return nullptr;
}

std::string LotSpaces::RecordKey(engine::GameObject& lot, bool inParking, const std::string& kind) {
    BuildingName* owner = nullptr;
    // The search starts at the parent and stops at the nearest BuildingName, so one on the lot
    // itself is not considered.
    for (engine::GameObject* go = lot.Parent(); go != nullptr && owner == nullptr; go = go->Parent())
        owner = go->GetComponent<BuildingName>();
    if (owner != nullptr && !owner->GetBuildingName().empty())
        return owner->GetBuildingName() + (inParking ? InSuffix : OutSuffix);
    engine::Log::Warning(kind + " on '" + lot.Name() +
                         "': no building among its parents; its cars are stored under its own name");
    return lot.Name();
}

int LotSpaces::NumberOf(const engine::GameObject& car, const std::vector<engine::Ref<CarPath>>& routes) {
    // A parked car, and one driving in, sits under its space's route.
    const engine::GameObject* parent = car.Parent();
    for (size_t i = 0; i < routes.size(); ++i) {
        const CarPath* route = routes[i].Get();
        if (route != nullptr && parent == &route->gameObject()) return static_cast<int>(i) + 1;
    }
    return 0;
}

}  // namespace game
