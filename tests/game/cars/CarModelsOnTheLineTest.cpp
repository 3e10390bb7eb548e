// The shipped car models where the line puts them: seated on the largest trailer, under its upper deck and
// clear of each other, and meeting a static zone such as the rain.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/cars/CarItem.h"
#include "game/vehicles/TriggerCounter.h"
#include "tests/game/vehicles/TruckFixture.h"

namespace {

using engine::Bounds;
using engine::Vec3;

// The first model of each class (the car tables' order): a hatch, a saloon, a pickup, a van, a sports car and
// a limousine.
const char* const OneOfEachClass[] = {"Flora-8-blue", "Florence-3122",  "Vesper-9-black",
                                      "Solano-5-red", "Corvid-7-black", "Tempest-9-blue"};

class CarModelsOnTheLineTest : public vehiclestest::TruckFixture {
  protected:
    engine::GameObject* Model(const std::string& name, Vec3 at) {
        engine::GameObject* go = engine::Resources::Instantiate("Entities/Prefabs/Car/PreparedCar/" + name);
        if (go != nullptr) go->transform().SetPosition(at);
        return go;
    }
    static Bounds MeshBounds(const engine::GameObject* go) {
        Bounds b;
        for (auto* mr : go->GetComponentsInChildren<engine::MeshRenderer>(true))
            b.Add(mr->WorldBounds());
        return b;
    }
    // Overlap deeper than `slack` on every axis (touching, as wheels on the bed, is not overlap).
    static bool Overlap(const Bounds& a, const Bounds& b, float slack = 0.03f) {
        for (int i = 0; i < 3; ++i) {
            if (a.max[i] - slack <= b.min[i] || b.max[i] - slack <= a.min[i]) return false;
        }
        return true;
    }
};

TEST_F(CarModelsOnTheLineTest, EveryClassRidesEverySeatOfTheLargestTrailerClearOfTheDeckAndTheOtherCars) {
    engine::GameObject* truck = Spawn("Truck9");
    game::TruckTrailer* trailer = TrailerOf(truck);
    ASSERT_NE(trailer, nullptr);
    ASSERT_EQ(trailer->MaxCapacity, 5);
    engine::GameObject* model = trailer->gameObject().FindChild("Model");
    ASSERT_NE(model, nullptr);
    for (const char* name : OneOfEachClass) {
        SCOPED_TRACE(name);
        std::vector<engine::GameObject*> cars;
        for (int i = 0; i < trailer->MaxCapacity; ++i) {
            engine::GameObject* car = Model(name, {12, 0, 3.0f * static_cast<float>(i)});
            ASSERT_NE(car, nullptr);
            trailer->GetOnTruck(car->GetComponent<game::CarItem>());
            cars.push_back(car);
        }
        Frames(300);  // the climb from beside the trailer takes a few seconds
        for (size_t i = 0; i < cars.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(trailer->GetCarOnSeat(static_cast<int>(i)), cars[i]->GetComponent<game::CarItem>());
            const Bounds car = MeshBounds(cars[i]);
            for (auto* part : model->GetComponentsInChildren<engine::MeshRenderer>(true))
                EXPECT_FALSE(Overlap(car, part->WorldBounds())) << "hits " << part->gameObject().Name();
            for (size_t j = i + 1; j < cars.size(); ++j)
                EXPECT_FALSE(Overlap(car, MeshBounds(cars[j]))) << "hits the car on seat " << j;
        }
        // The trailer lets go of destroyed cars.
        for (engine::GameObject* car : cars)
            runtime->Destroy(car);
        Frames(2);
        ASSERT_EQ(trailer->GetEmptyCount(), trailer->MaxCapacity);
    }
}

TEST_F(CarModelsOnTheLineTest, ACarMeetsAStaticZoneSuchAsTheRain) {
    engine::GameObject* rain = runtime->CreateObject("Rain");
    rain->SetTag(game::CarItem::RAIN_TAG);
    rain->transform().SetPosition({0, 1, 20});
    auto* zone = rain->AddComponent<engine::BoxCollider>();
    zone->isTrigger = true;
    zone->size = {6, 4, 6};
    auto* counter = rain->AddComponent<game::TriggerCounter>();
    counter->tagFilter = game::CarItem::CAR_TAG;
    engine::GameObject* car = Model(OneOfEachClass[0], {0, 0, 0});
    ASSERT_NE(car, nullptr);
    Steps(2);
    EXPECT_EQ(counter->enters, 0);
    // Cars are moved by their routes, as a tween moves them.
    car->transform().SetPosition({0, 0, 19});
    Steps(2);
    EXPECT_EQ(counter->enters, 1);
}

}  // namespace
