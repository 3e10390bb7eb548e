// Loose parts from a broken test wreck: thrown upward from above the wreck, picked up (after three seconds
// of real time) only by a roller or the truck, and then flying into the storage as an ordinary part with no
// loose object left.

#include "game/parts/CarpartPhysic.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/app/EngineRegistration.h"
#include "engine/core/Random.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameRegistration.h"
#include "game/parts/Carpart.h"
#include "game/parts/CarpartPhysicCreate.h"
#include "game/parts/CarpartStorage.h"
#include "game/parts/PlaceGrid.h"
#include "tests/game/core/GameDataFixture.h"

namespace {

using game::CarPartName;

// Runs loose parts on real physics in a small yard: a ground box, a wreck to throw them from and a
// storage bed with a 3 by 3 by 3 grid. CreateCarpart makes a loose part that remembers its
// storage, and a trigger with the right tag later turns it into an ordinary part that flies to a
// slot. The tests follow this change by counting loose and flying parts, so a part that is lost or
// doubled shows up in one of the counts.
class CarpartPhysicTest : public testsupport::GameDataFixture {
  protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        GameDataFixture::SetUp();
        engine::Resources::Install(*runtime);
        engine::GameObject* ground = runtime->CreateObject("Ground");
        // The box is 1 high and centred at -0.5, so the ground's surface lies at y = 0.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
        engine::GameObject* bedGo = runtime->CreateObject("Bed");
        // Kept inactive until the grid, the storage component and its name are all in place, then
        // switched on as a whole.
        bedGo->SetActive(false);
        bedGo->transform().SetPosition({0, 2, 10});
        runtime->CreateObject("Grid", bedGo)->AddComponent<game::PlaceGrid>()->SetGridSize({3, 3, 3});
        bed = bedGo->AddComponent<game::CarpartStorage>();
        bed->storageName = "Bed";
        bedGo->SetActive(true);
        wreck = runtime->CreateObject("Wreck");
        wreck->transform().SetPosition({0, 0.5f, 0});
    }
    /// A static trigger over the whole yard, tagged `tag`: whatever lies there overlaps it.
    void Roller(const std::string& tag) {
        engine::GameObject* go = runtime->CreateObject("Roller");
        go->SetTag(tag);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        // Centred on the origin, the box reaches 15 to each side and from y = -3 to 3, so it
        // covers the ground around the wreck.
        box->size = {30, 6, 30};
    }
    // Inactive objects count too, so zero means that no loose part is left, not even a hidden one.
    size_t Loose() { return runtime->FindObjectsOfType<game::CarpartPhysic>(true).size(); }
    /// Parts in the scene (the pool keeps its waiting ones inactive).
    size_t Flying() { return runtime->FindObjectsOfType<game::Carpart>(false).size(); }
    // Adding 0.5 rounds to the nearest frame instead of cutting down; 2.9 s becomes 174 frames.
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

    game::CarpartStorage* bed = nullptr;
    engine::GameObject* wreck = nullptr;
};

TEST_F(CarpartPhysicTest, APartIsThrownUpFromAboveTheWreckAndComesToRestOnTheGround) {
    // No frame runs in this loop, so the positions are still the starting ones: 2 units from the
    // wreck and never below it, which with the wreck at 0.5 means heights from 0.5 to 2.5.
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        game::CarpartPhysic* part = game::CarpartPhysicCreate::CreateCarpart(CarPartName::Tire, wreck, bed);
        ASSERT_NE(part, nullptr);
        const engine::Vec3 offset = part->transform().Position() - wreck->transform().Position();
        EXPECT_NEAR(glm::length(offset), 2.0f, 1e-4f);
        EXPECT_GE(offset.y, 0.0f);
        EXPECT_EQ(part->carpartStorage.Get(), bed);
    }
    game::CarpartPhysic* part = game::CarpartPhysicCreate::CreateCarpart(CarPartName::Engine, wreck, bed);
    const float startY = part->transform().Position().y;
    Frames(3);
    EXPECT_GT(part->rb.Get()->velocity().y, 3.0f);
    Seconds(6);
    // A part resting on the ground may sink in slightly; one that fell through would be far below
    // after six seconds.
    EXPECT_GT(part->transform().Position().y, -0.1f);
    EXPECT_LT(part->transform().Position().y, startY + 1.0f);
    // Eight from the loop and this one. With no roller in the yard, time alone picks nothing up.
    EXPECT_EQ(Loose(), 9u);
}

TEST_F(CarpartPhysicTest, OnlyARollerOrTheTruckPicksAPartUpAndOnlyAfterThreeSeconds) {
    struct Case {
        const char* tag;
        bool picked;
    };
    // The truck's pick-up tag is "Trucker"; plain "Truck" must leave the part lying.
    for (const Case& c :
         {Case{"Breaker", true}, Case{"Trucker", true}, Case{"Truck", false}, Case{"Untagged", false}}) {
        SCOPED_TRACE(c.tag);
        Roller(c.tag);
        // Held by a Ref, since a picked part's loose object is destroyed and the checks below ask
        // whether it still exists.
        const engine::Ref<game::CarpartPhysic> loose(
            game::CarpartPhysicCreate::CreateCarpart(CarPartName::Paint, wreck, bed));
        ASSERT_TRUE(loose);
        Seconds(2.9);
        EXPECT_TRUE(loose);
        EXPECT_EQ(Flying(), 0u);
        // 2.9 s and then 3.2 s lie on either side of the three-second wait.
        Seconds(0.3);
        EXPECT_EQ(!loose, c.picked);
        EXPECT_EQ(Flying(), c.picked ? 1u : 0u);
        Seconds(2);  // the burst, then the jump into the slot
        EXPECT_EQ(bed->GetItemStoredCount(), c.picked ? 1 : 0);
        EXPECT_FALSE(bed->IsItemMoving());

        // Empties the yard for the next tag: a stored part, a loose part not picked up or an old
        // roller would spoil the next counts. The last frame lets the destruction take effect.
        bed->TryCleanStoreItems();
        for (game::CarpartPhysic* p : runtime->FindObjectsOfType<game::CarpartPhysic>(true))
            runtime->Destroy(&p->gameObject());
        runtime->Destroy(runtime->Find("Roller"));
        Frames(1);
    }
}

TEST_F(CarpartPhysicTest, APartPickedUpWithoutAStorageLeavesNothingBehind) {
    Roller("Breaker");
    game::CarpartPhysicCreate::CreateCarpart(CarPartName::Tire, wreck, nullptr);
    // Well past the wait, so the pick-up has happened; with no storage to fly to, the loose part
    // must go without an ordinary one taking its place.
    Seconds(5);
    EXPECT_EQ(Loose(), 0u);
    EXPECT_EQ(Flying(), 0u);
}

}  // namespace
