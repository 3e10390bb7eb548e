#pragma once
// The junkyard's delivery truck: a whole scene object, active only while it is out. Sent by the junkyard, it
// appears at the start of its way in with a dirty car from the catalogue on its bed, drives to the drop point
// by the lot and stands there until the junkyard takes the car, then drives off and disappears. It has no
// timer and no storage of its own: the junkyard decides when it goes and where the car parks.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/tween/Tween.h"

namespace game {

class CarItem;
class CarPath;
class PreparedCarControl;
class TestCarMove;

class AutoCollectCar : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<AutoCollectCar>& type);
    /// Finds the catalogue when the scene left it unset.
    void Awake() override;

    /* TRIP */
    /// The way in: placed at the start of moveInPath with the arrival smoke, activated, loaded with one car
    /// from the catalogue (dirty, carried), driven along moveInPath; on arrival IsMovingOutStop is set and
    /// `moveEndCallback` runs. A trip already under way is left alone (logged).
    virtual void MoveToJunkYard(std::function<void()> moveEndCallback);
    /// The car aboard, or none (valid for the current call only).
    CarItem* GetCollectCar() const;
    /// The way out: forgets the car (the junkyard has parked it), drives along moveOutPath; on arrival
    /// `moveEndCallback` runs, the trip flags clear and the truck leaves in a puff of smoke (deactivated).
    virtual void MoveBackToBrithPoint(std::function<void()> moveEndCallback);
    /// Out on a trip and standing at the drop point with a car aboard: the junkyard may take it.
    bool IsWaitingAtDrop() const;

    static constexpr const char* ArriveSmoke = "Effect/Prefabs/Effect_smoke_cuxian";
    static constexpr const char* LeaveSmoke = "Effect/Prefabs/Effect_smoke_xiaosi";

    /* FIELDS */
    engine::Ref<CarPath> moveInPath;
    engine::Ref<CarPath> moveOutPath;
    /// Where the car rides on the bed.
    engine::Ref<engine::GameObject> mCarParentPointTrans;
    /// The scene's mover on the truck (unused by the drive, which follows a smooth curve of its own).
    engine::Ref<TestCarMove> testCarMove;
    engine::Ref<PreparedCarControl> preparedCarControl;
    /// The car aboard, or none.
    engine::Ref<CarItem> carGo;
    bool IsMovingOut = false;
    bool IsMovingOutStop = false;
    bool IsMovingBack = false;
    /// Driving speed along the paths, units per second.
    float moveSpeed = 16.0f;
    /// How far ahead along a path the truck looks to steer, as a fraction of the path's length.
    float steerLookAhead = 0.03f;

  protected:
    /// Drives the truck from where it stands along `path`'s points on a smooth curve at moveSpeed, facing its
    /// way; `done` runs at the end (at once, logged, without a usable path). Replaces a drive under way.
    void DrivePath(CarPath* path, std::function<void()> done);
    /// Stops a drive under way without its callback.
    void StopDrive();
    /// Puts `path`'s start under the truck (position and heading towards its first point).
    void PlaceAtStart(CarPath* path);
    /// A one-shot effect at the truck's position; a missing resource is logged and skipped.
    void PlaySmoke(const char* resource) const;
    /// The catalogue: the field, else the scene's one.
    PreparedCarControl* Catalogue();
    /// The way-out flags cleared and the truck deactivated with the leaving smoke.
    void Vanish();

  private:
    engine::Tween drive_;
};

}  // namespace game
