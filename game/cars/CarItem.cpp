#include "game/cars/CarItem.h"

#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/cars/CarPath.h"
#include "game/cars/TestCarMove.h"

namespace game {

void CarItem::Awake() {
    Mover();
}

TestCarMove* CarItem::Mover() {
    if (TestCarMove* m = testCarMove.Get()) return m;
    TestCarMove* m = GetComponent<TestCarMove>();
    if (m == nullptr) m = gameObject().AddComponent<TestCarMove>();
    testCarMove = m;
    return m;
}

void CarItem::GetOnTruck(CarPath* carPath, std::function<void()> finishCallback) {
    IsInTruck = true;
    IsWaitingForTransfer = false;
    IsMoving = true;
    Mover()->MovePath(carPath, std::move(finishCallback));
}

void CarItem::GetOffTruck(CarPath* carPath, std::function<void()> finishCallback) {
    IsInTruck = false;
    IsWaitingForTransfer = false;
    IsMoving = true;
    if (carPath != nullptr) transform().SetPosition(carPath->transform().Position());
    engine::Ref<CarItem> self(this);
    Mover()->MovePath(carPath, [self, done = std::move(finishCallback)] {
        if (done) done();
        if (CarItem* car = self.Get()) car->IsMoving = false;
    });
}

void CarItem::Reflect(engine::TypeBuilder<CarItem>& type) {
    type.Field("perfectPrice", &CarItem::perfectPrice)
        .Field("carClass", &CarItem::carClass)
        .Field("price", &CarItem::price)
        .Field("carStatus", &CarItem::carStatus)
        .Field("IsInTruck", &CarItem::IsInTruck)
        .Field("IsWaitingForTransfer", &CarItem::IsWaitingForTransfer)
        .Field("testCarMove", &CarItem::testCarMove)
        .Field("IsMoving", &CarItem::IsMoving);
}

}  // namespace game
