#pragma once
// A whole car of the junkyard line: its processing status, its price and the flags that say whether it
// waits for the truck, rides on it or is driving somewhere. Made from the car table by its model name (the
// object's name), it climbs on and off the player's trailer along the trailer's short routes, parks in lots,
// and its look follows its status through the CarMaterials among its children.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/render/RenderFwd.h"
#include "game/cars/CarBase.h"
#include "game/cars/CarStatus.h"

namespace engine {
class Collider;
}

namespace game {

class CarMaterial;
class CarPath;
class ParkingControl;
class StickerControl;
class TestCarMove;
class TruckTrailer;

class CarItem : public CarBase {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<CarItem>& type);
    static constexpr const char* TRUCK_TAG = "Truck";
    static constexpr const char* CAR_TAG = "Car";
    static constexpr const char* OBSTACLE_TAG = "Obstacle";
    static constexpr const char* RAIN_TAG = "Rain";
    static constexpr const char* CLONE_SUFFIX = "(Clone)";
    /// Shown on a car that was just painted, and on a dirty car the rain washed.
    static constexpr const char* PaintedEffect = "Effect/Prefabs/Effect_shine";
    static constexpr const char* RainEffect = "Effect/Prefabs/Effect_ClearCar_shine";
    /// The range of the random factor of the base price over the table price.
    static constexpr float MinPriceFactor = 0.8f;
    static constexpr float MaxPriceFactor = 1.3f;

    /// The model's row of the car table (by the object's name without "(Clone)"), the base price, the
    /// path mover, the car's looks and the sticker collection.
    void Awake() override;
    /// A truck touch loads a waiting car; rain washes a dirty one.
    void OnTriggerEnter(engine::Collider& other) override;
    /// A car that stops (in a lot under a standing truck) is loaded without waiting for a new touch.
    void OnTriggerStay(engine::Collider& other) override;

    /* STATUS AND LOOK */
    /// Sets the status and lets every CarMaterial animate to it; a car just painted also shines.
    void ChangeCarStatus(CarStatus status);
    /// Sets the status and applies it to every CarMaterial at once (no animation, no effect).
    void SetCarStatus(CarStatus status);
    /// Remembers the sticker and lays its pattern on every CarMaterial; a sticker without a pattern leaves
    /// the decal as it is.
    void SetCarSticker(const std::string& stickerName);
    void TestToSticked() { ChangeCarStatus(CarStatus::Sticked); }

    /* DRIVES */
    /// Climbs onto a truck along `carPath`: IsInTruck, IsMoving; `finishCallback` runs on arrival. The
    /// trailer clears IsMoving once it has seated the car.
    void GetOnTruck(CarPath* carPath, std::function<void()> finishCallback);
    /// Climbs off a truck: placed at once at the route's object, then driven along it; on arrival
    /// `finishCallback` runs, then IsMoving is cleared.
    void GetOffTruck(CarPath* carPath, std::function<void()> finishCallback);
    /// Drives along `carPath`; on arrival IsMoving is cleared, then `finishCallback` runs.
    void MoveToStopPoint(CarPath* carPath, std::function<void()> finishCallback) override;

    /* PRICES */
    /// The sale price by status: a tenth dirty, half clean, the base price painted, the base price times
    /// (sticker class + 1) stickered; rounded to the nearest coin, halves to even.
    int GetCarPrice() const override;
    /// A tenth of the base price, rounded as the sale price.
    int GetDestoryPrice() const override;
    /// `value` x `num` / `den` rounded to the nearest integer, halves to even (den > 0).
    static int RoundHalfEven(int value, int num, int den);
    /// A random base price for a table price: the integer part of [0.8, 1.3] x `perfectPrice`.
    static int DrawPrice(int perfectPrice);

    /// The trailer a truck's collider belongs to: its tractor's trailer, else a trailer among its parents;
    /// none for anything else.
    static TruckTrailer* TrailerOf(const engine::Collider& other);
    /// The object's name without "(Clone)": the car's model.
    static std::string ModelName(const std::string& objectName);
    /// The model name of this car.
    std::string GetCarName() const { return ModelName(Name()); }

    /* FIELDS */
    /// The car table's price and class.
    int perfectPrice = 1000;
    int carClass = 1;
    /// This car's base price.
    int price = 0;
    CarStatus carStatus = CarStatus::Dirty;
    bool IsInTruck = false;
    bool IsWaitingForTransfer = false;
    engine::Ref<TestCarMove> testCarMove;
    /// Every CarMaterial among the children, inactive ones included.
    std::vector<engine::Ref<CarMaterial>> carMaterials;
    /// The mesh of the child named "Body" (the wash copies it).
    engine::Ref<engine::MeshRenderer> bodyMeshFilter;
    /// The lot the car is parked in, or none.
    engine::Ref<ParkingControl> currentParkingTrigger;
    engine::Ref<StickerControl> stickerControl;
    bool IsMoving = false;
    /// The applied sticker ("" for none).
    std::string theStickerName;

  private:
    TestCarMove* Mover();
    StickerControl* Stickers();
    void ReadTableRow();
    void CollectLooks();
    void ApplyLook(bool withAni);
    void TouchTruck(const engine::Collider& other);
    void ShowEffect(const char* path);
};

}  // namespace game
