#include "game/factory/CreatedCar.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "game/cars/CarPath.h"
#include "game/cars/TestCarMove.h"
#include "game/parking/CreateParkingControl.h"

namespace game {

engine::GameObject* CreatedCar::CreateCreatedCar(const std::string& /*carName*/, CreatedCarStatus toStatus) {
    engine::Runtime* rt = engine::Runtime::Current();
    const engine::GameObject* original = engine::Resources::LoadPrefab(BodyResourcePath);
    if (rt == nullptr || original == nullptr) return nullptr;
    engine::GameObject* go = rt->Instantiate(*original, nullptr);
    if (go == nullptr) return nullptr;
    CreatedCar* car = go->GetComponent<CreatedCar>();
    if (car == nullptr) car = go->AddComponent<CreatedCar>();
    car->ChangeCarStatus(toStatus, false);
    return go;
}

void CreatedCar::Awake() {
    if (testCarMove.Get() == nullptr) {
        TestCarMove* mover = gameObject().GetComponent<TestCarMove>();
        testCarMove = mover != nullptr ? mover : gameObject().AddComponent<TestCarMove>();
    }
}

void CreatedCar::ChangeCarStatus(CreatedCarStatus toStatus, bool /*withAni*/) {
    mCarStatus = toStatus;
}

void CreatedCar::MoveToStopPoint(CarPath* carPath, std::function<void()> finishCallback) {
    TestCarMove* mover = testCarMove.Get();
    if (mover == nullptr) {
        mover = gameObject().AddComponent<TestCarMove>();
        testCarMove = mover;
    }
    IsMoving = true;
    const engine::Ref<CreatedCar> self(this);
    mover->MovePath(carPath, [self, done = std::move(finishCallback)] {
        if (CreatedCar* car = self.Get()) car->IsMoving = false;
        if (done) done();
    });
}

int CreatedCar::GetCarPrice() const {
    if (price_ < 0) price_ = engine::Random::Range(40, 55);
    return price_;
}

void CreatedCar::Reflect(engine::TypeBuilder<CreatedCar>& type) {
    type.Base<CarBase>()
        .Field("mCarStatus", &CreatedCar::mCarStatus)
        .Field("mWheelGoList", &CreatedCar::mWheelGoList)
        .Field("mBodyRenderer", &CreatedCar::mBodyRenderer)
        .Field("mBodyGo", &CreatedCar::mBodyGo)
        .Field("mColorMaterial", &CreatedCar::mColorMaterial)
        .Field("testCarMove", &CreatedCar::testCarMove)
        .Field("currentParkingTrigger", &CreatedCar::currentParkingTrigger)
        .Field("IsMoving", &CreatedCar::IsMoving);
}

}  // namespace game
