#pragma once
// An authored route for cars: an ordered list of point objects (usually its children). Stop routes name
// their points "Path0", "Path1", ... after the stop number.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class CarPath : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<CarPath>& type);
    /// An empty list takes the children in order.
    void Awake() override;

    /// The name of a stop route's point for `stopNo` ("Path2").
    static std::string StopPointName(int stopNo);

    /// The live points from the first up to and including the one named for `stopNo` (all of them when none
    /// has that name); then, when `startPointName` names a point of that list, the points up to and
    /// including it are dropped.
    std::vector<engine::GameObject*> GetPathList(int stopNo, const std::string& startPointName) const;
    /// The point named for `stopNo`, or none.
    engine::GameObject* GetStopPoint(int stopNo) const;
    /// The first live point, or none.
    engine::GameObject* GetStartPoint() const;
    /// Local position of the last live point (zero when there is none).
    engine::Vec3 GetEndPointPos() const;
    /// Every live point in order; pointers for the current call only.
    std::vector<engine::GameObject*> Points() const;

    /* FIELDS */
    std::vector<engine::Ref<engine::GameObject>> pathList;
};

}  // namespace game
