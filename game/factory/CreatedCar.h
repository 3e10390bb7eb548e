#pragma once
// A car the factory line builds: a bare body from the engine factory, wheels from the tire factory, paint
// from the paint factory, then parked in the factory-car shop's lot and sold for diamonds.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/cars/CarBase.h"
#include "game/factory/CreatedCarStatus.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

class CarPath;
class CreateParkingControl;
class TestCarMove;

class CreatedCar : public CarBase {
  public:
    /// The one body resource every factory car is made from.
    static constexpr const char* BodyResourcePath = "Entities/Prefabs/CrashCar/beltcar/Hadar";
    /// A customer pays MinPrice to MaxPriceExclusive - 1 diamonds.
    static constexpr int MinPrice = 40;
    static constexpr int MaxPriceExclusive = 55;
    /// Height of the body mesh over the car's origin: sitting low without wheels, raised on them.
    static constexpr float BodyLowY = 0.58f;
    static constexpr float BodyHighY = 0.8052822f;

    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<CreatedCar>& type);
    /// Makes a new body (whatever `carName`, from the one body resource) showing `toStatus` at once. None
    /// when the resource is missing.
    static engine::GameObject* CreateCreatedCar(const std::string& carName, CreatedCarStatus toStatus);

    /// A body that has been through the line up to `stage` (CarBody, AddTyre, Paint or Done), every earlier
    /// stage's look applied too, at once: how a stored body comes back. None when the resource is missing.
    static engine::GameObject* CreateAtStage(CreatedCarStatus stage);

    void Awake() override;

    /// Shows the stage `toStatus` (animated when `withAni`): CarBody the bare body, low, wheels hidden;
    /// AddTyre the body rising onto wheels that grow in; Paint the painted material; Done (a finished car
    /// restored from the store) all of them at once. Other stages change nothing.
    void ChangeCarStatus(CreatedCarStatus toStatus, bool withAni);
    /// Drives `carPath` to its end (IsMoving meanwhile), then calls `finishCallback`.
    void MoveToStopPoint(CarPath* carPath, std::function<void()> finishCallback) override;
    /// A random number of diamonds in [40, 55), drawn once per car.
    int GetCarPrice() const override;
    /// Sets the price a stored car was given (one in [40, 55)); others are refused and the price stays drawn.
    void SetCarPrice(int diamonds);
    /// The crusher pays nothing for a factory car.
    int GetDestoryPrice() const override { return 0; }

    /* FIELDS */
    CreatedCarStatus mCarStatus = CreatedCarStatus::CarBody;
    std::vector<engine::Ref<engine::GameObject>> mWheelGoList;
    engine::Ref<engine::MeshRenderer> mBodyRenderer;
    engine::Ref<engine::GameObject> mBodyGo;
    /// The painted look: the resource path of a material file (JSON {"color": [r, g, b, a], optional
    /// "shader" and "texture"}, as the car colour materials are), laid on mBodyRenderer by Paint.
    std::string mColorMaterial;
    engine::Ref<TestCarMove> testCarMove;
    /// The lot it is parked in, or none.
    engine::Ref<CreateParkingControl> currentParkingTrigger;
    bool IsMoving = false;

  private:
    void ShowBody(float y, bool withAni);
    void ShowWheels(bool shown, bool withAni);
    // Lays mColorMaterial on the body; false (logged, the body as it was) when it is missing or malformed.
    bool Paint();

    mutable int price_ = -1;
};

}  // namespace game
