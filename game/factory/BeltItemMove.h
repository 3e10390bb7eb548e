#pragma once
// Carries one item (a part, a car body) along a belt's route: it turns to each point and slides to it at
// moveSpeed, in the route's space, so the item rides with the belt wherever the belt stands.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/tween/Tween.h"

namespace game {

class CarPath;

class BeltItemMove : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<BeltItemMove>& type);
    /// Parents the item to the route and rides its points; at the last one the item leaves the route (unless
    /// NeedSetParent) and `moveEndCallback` runs. A missing route ends the ride where it starts.
    void MovePath(CarPath* carPath, std::function<void()> moveEndCallback);
    /// World position of the route's last point (the item's own position without a route).
    engine::Vec3 GetEndPos() const { return endPos_; }
    /// Freezes and resumes the ride (the belt pausing).
    void PauseMove();
    void ResumeMove();
    /// Stops the ride where the item is, without its callback.
    void StopMove();

    /* FIELDS */
    /// The points still ahead.
    std::vector<engine::Ref<engine::GameObject>> tempPath;
    /// Units per second in the route's space.
    float moveSpeed = 2;
    bool mIsMoving = false;
    /// Stay under the route's object after the ride.
    bool NeedSetParent = false;
    std::function<void()> mMoveEndCallback;

  private:
    void MoveNext();
    void Finish();

    engine::Ref<engine::GameObject> route_;
    engine::Tween step_;
    engine::Vec3 endPos_{0, 0, 0};
    bool paused_ = false;
};

}  // namespace game
