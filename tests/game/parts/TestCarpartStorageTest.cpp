// The part depot: it unloads the crushing truck standing in its zone two parts a physics step, never more
// than it has room for, so every part is always in one of the two stacks; it shows its fill and free room,
// and keeps its stack under its own record key.

#include "game/parts/TestCarpartStorage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "tests/game/parts/PartsFixture.h"

namespace {

using game::CarPartName;

class TestCarpartStorageTest : public testsupport::PartsFixture {
  protected:
    /// The game's depot prefab, at (20, 0, 0), its stack's capacity set to `capacity`.
    game::TestCarpartStorage* Depot(int capacity = 48) {
        engine::GameObject* go = engine::Resources::Instantiate("Entities/Prefabs/CrashCar/PartDepot");
        EXPECT_NE(go, nullptr);
        go->transform().SetPosition({20, 0, 0});
        auto* depot = go->GetComponent<game::TestCarpartStorage>();
        depot->carpartStorage.Get()->maxStorageCapacity = capacity;
        depot->RefreshView();
        return depot;
    }
    static game::CarpartStorage& Stack(game::TestCarpartStorage* depot) {
        return *depot->carpartStorage.Get();
    }
    static const std::string& Room(game::TestCarpartStorage* depot) { return depot->countText.Get()->text; }
    static float Fill(game::TestCarpartStorage* depot) { return depot->fillSprite.Get()->fillAmount; }
};

TEST_F(TestCarpartStorageTest, TakesTwoPartsAStepAndNeverMoreThanItHasRoomFor) {
    const CarPartName E = CarPartName::Engine;
    const CarPartName T = CarPartName::Tire;
    struct Case {
        int bed;
        int depotFree;
        int moved;
    };
    const Case cases[] = {{5, 48, 2}, {1, 48, 1}, {5, 1, 1}, {5, 0, 0}, {0, 48, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bed) + " on the bed, room " + std::to_string(c.depotFree));
        const std::string name = "Truck" + std::to_string(&c - cases);
        game::CrashTruck* truck = Truck(name, std::vector<CarPartName>(static_cast<size_t>(c.bed), E));
        game::TestCarpartStorage* depot = Depot(48);
        Stack(depot).TryCreateAndStoreItem(T, {0, 0, 0}, 48 - c.depotFree);
        Frames(40);
        EXPECT_EQ(depot->UnloadFrom(truck), c.moved);
        EXPECT_EQ(truck->Storage()->GetItemStoredCount(), c.bed - c.moved);
        EXPECT_EQ(Stack(depot).GetItemStoredCount(), 48 - c.depotFree + c.moved);
        EXPECT_EQ(Stack(depot).MovingCount(E), c.moved);
        runtime->Destroy(&truck->gameObject());
        runtime->Destroy(&depot->gameObject());
        Frames(1);
        engine::Prefs::DeleteKey("PartDepot");
    }
}

TEST_F(TestCarpartStorageTest, ATruckStandingInTheZoneIsUnloadedUntilTheDepotIsFullAndNoPartIsLost) {
    game::CrashTruck* truck =
        Truck("CrashTruck", {CarPartName::Paint, CarPartName::Engine, CarPartName::Engine, CarPartName::Tire,
                             CarPartName::Tire, CarPartName::Tire, CarPartName::Paint});
    game::TestCarpartStorage* depot = Depot(5);
    Frames(1);
    EXPECT_EQ(Room(depot), "5");
    EXPECT_FLOAT_EQ(Fill(depot), 0.0f);
    const size_t parts = runtime->FindObjectsOfType<game::Carpart>(true).size();

    truck->transform().SetPosition(depot->transform().Position());
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        ASSERT_EQ(truck->Storage()->GetItemStoredCount() + Stack(depot).GetItemStoredCount(), 7) << frame;
    }
    EXPECT_EQ(Stack(depot).GetItemStoredCount(), 5);
    EXPECT_EQ(truck->Storage()->GetItemStoredCount(), 2);
    EXPECT_EQ(runtime->FindObjectsOfType<game::Carpart>(true).size(), parts);
    EXPECT_EQ(Room(depot), "0");
    EXPECT_FLOAT_EQ(Fill(depot), 1.0f);
    EXPECT_EQ(depot->crashTruck.Get(), truck);
    // The parts came off the top of the bed: the two left are the first two stored, and the depot's record
    // holds the rest under its own key.
    EXPECT_EQ(truck->Storage()->ItemAt(0)->carPartName, CarPartName::Paint);
    EXPECT_EQ(truck->Storage()->ItemAt(1)->carPartName, CarPartName::Engine);
    EXPECT_EQ(engine::Prefs::GetString("PartDepot", ""), R"({"id":"PartDepot","CarPartData":[1,3,3,3,2]})");
    EXPECT_EQ(engine::Prefs::GetString("CrashTruck", ""), R"({"id":"CrashTruck","CarPartData":[1,2]})");
}

TEST_F(TestCarpartStorageTest, OnlyTheCrushingTruckInTheZoneIsUnloaded) {
    game::TestCarpartStorage* depot = Depot();
    game::CrashTruck* first = Truck("CrashTruck", {CarPartName::Tire, CarPartName::Tire, CarPartName::Tire});
    game::CrashTruck* second = Truck("SuperCrashTruck", {CarPartName::Engine, CarPartName::Engine});
    second->transform().SetPosition({-20, 0, 0});
    // The transport truck: tagged "Truck", no CrashTruck anywhere above its collider.
    engine::GameObject* transport = runtime->CreateObject("PlayerTruck");
    transport->SetTag("Truck");
    transport->AddComponent<engine::Rigidbody>()->isKinematic = true;
    transport->AddComponent<engine::BoxCollider>()->size = {2.5f, 2, 5};
    transport->transform().SetPosition({-40, 0, 0});

    first->transform().SetPosition({20, 0, 0});
    Frames(20);
    EXPECT_EQ(first->Storage()->GetItemStoredCount(), 0);
    first->transform().SetPosition({-60, 0, 0});
    transport->transform().SetPosition({20, 0, 0});
    Frames(20);
    EXPECT_EQ(second->Storage()->GetItemStoredCount(), 2);
    second->transform().SetPosition({20, 0, 2});
    Frames(20);
    EXPECT_EQ(second->Storage()->GetItemStoredCount(), 0);
    EXPECT_EQ(depot->crashTruck.Get(), second);
    EXPECT_EQ(Stack(depot).GetItemStoredCount(), 5);
    EXPECT_EQ(Room(depot), "43");
}

}  // namespace
