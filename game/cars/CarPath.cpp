/*
 * Holds a route as an ordered list of references and answers questions about it by name or
 * position. The queries go through Points, which leaves out references that no longer resolve, so
 * positions count live points only.
 */
#include "game/cars/CarPath.h"
#include "engine/core/Reflect.h"

namespace game {

void CarPath::Awake() {
    // A list authored in the scene wins over the children.
    if (!pathList.empty()) return;
    for (size_t i = 0; i < gameObject().ChildCount(); ++i)
        pathList.emplace_back(gameObject().Child(i));
}

std::string CarPath::StopPointName(int stopNo) {
    return "Path" + std::to_string(stopNo);
}

std::vector<engine::GameObject*> CarPath::Points() const {
    std::vector<engine::GameObject*> out;
    for (const auto& p : pathList) {
        if (engine::GameObject* go = p.Get()) out.push_back(go);
    }
    return out;
}

// The end is cut before the start, so a start point lying beyond the stop is no longer found and
// drops nothing. From Path0, A, Path1, Path2, stop 1 with start A leaves just Path1; starting at
// the stop itself leaves an empty list.
std::vector<engine::GameObject*> CarPath::GetPathList(int stopNo, const std::string& startPointName) const {
    std::vector<engine::GameObject*> points = Points();
    const std::string stopName = StopPointName(stopNo);
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i]->Name() == stopName) {
            points.resize(i + 1);
            break;
        }
    }
    if (!startPointName.empty()) {
        for (size_t i = 0; i < points.size(); ++i) {
            if (points[i]->Name() == startPointName) {
                points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                break;
            }
        }
    }
    return points;
}

engine::GameObject* CarPath::GetStopPoint(int stopNo) const {
    const std::string stopName = StopPointName(stopNo);
    for (engine::GameObject* go : Points()) {
        if (go->Name() == stopName) return go;
    }
    return nullptr;
}

engine::GameObject* CarPath::GetStartPoint() const {
    const std::vector<engine::GameObject*> points = Points();
    return points.empty() ? nullptr : points.front();
}

// The position is relative to the point's parent, not to the world.
engine::Vec3 CarPath::GetEndPointPos() const {
    const std::vector<engine::GameObject*> points = Points();
    return points.empty() ? engine::Vec3(0, 0, 0) : points.back()->transform().LocalPosition();
}

void CarPath::Reflect(engine::TypeBuilder<CarPath>& type) {
    type.Field("pathList", &CarPath::pathList);
}

}  // namespace game
