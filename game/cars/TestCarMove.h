#pragma once
// Drives its car along a CarPath: parented to the route's object, the car turns to each point in turn and
// moves to it in the route's space at MoveSpeed, so a route on a moving truck carries the car along.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/tween/Tween.h"

namespace game {

class CarPath;

class TestCarMove : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<TestCarMove>& type);
    /// Seconds the car takes to turn towards the next point.
    static constexpr float TurnSeconds = 0.1f;
    /// One leg of a route for `mover`'s object, as cars and belt items ride them: turn to face `point` over
    /// TurnSeconds, then move onto it in the parent's space at `speed` units per second, both linear, then
    /// `done`. The tween belongs to `mover` and dies with it.
    static engine::Tween Leg(engine::Component& mover, const engine::GameObject& point, float speed,
                             std::function<void()> done);

    /* DRIVING */
    /// Starts a drive along `carPath` (none: the drive ends at once); a drive in progress is dropped without
    /// its callback. At the end the car leaves the route's object (unless NeedSetParent), mIsMoving is
    /// cleared and `moveEndCallback` runs.
    void MovePath(CarPath* carPath, std::function<void()> moveEndCallback);
    /// Stops a drive in progress where the car is, without its callback.
    void StopMove();
    /// World position of the last point of the current route (the car's own position without one).
    engine::Vec3 GetEndPos() const;

    /* FIELDS */
    /// The points still ahead.
    std::vector<engine::Ref<engine::GameObject>> tempPath;
    /// Units per second in the route's space.
    float MoveSpeed = 20;
    bool mIsMoving = false;
    /// Stay under the route's object after the drive.
    bool NeedSetParent = false;
    std::function<void()> mMoveEndCallback;

  private:
    void MoveNext();
    void Finish();

    engine::Ref<engine::GameObject> route_;
    engine::Tween step_;
    engine::Vec3 endPos_{0, 0, 0};
};

}  // namespace game
