// The test wreck: each accepted roller hit (one per 0.2 s) takes the truck's damage off its life and gives it
// the look of what is left; when broken it throws five to seven loose tires bound for the truck's bed,
// reports the broken wreck once and is gone.

#include "game/crash/TestCrashedCar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/parts/CarpartPhysic.h"
#include "tests/game/parts/PartsFixture.h"

namespace {

class TestCrashedCarTest : public testsupport::PartsFixture {
  protected:
    /// A wreck of scale (2, 1.5, 4) at (0, 0, 8) with a kinematic body and a solid box.
    game::TestCrashedCar* Wreck() {
        engine::GameObject* go = runtime->CreateObject("TestWreck");
        go->transform().SetPosition({0, 0, 8});
        go->transform().SetLocalScale({2, 1.5f, 4});
        go->AddComponent<engine::MeshRenderer>();
        go->AddComponent<engine::Rigidbody>()->isKinematic = true;
        go->AddComponent<engine::BoxCollider>()->center = {0, 0.5f, 0};
        return go->AddComponent<game::TestCrashedCar>();
    }
    /// A roller (a trigger tagged "Breaker") on `truck`, away from everything until a test moves it.
    engine::GameObject* Roller(engine::GameObject* truck) {
        engine::GameObject* go = runtime->CreateObject("Roller", truck);
        go->SetTag("Breaker");
        go->transform().SetLocalPosition({0, 0, 30});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {3, 1, 1};
        return go;
    }
    size_t LooseTires() {
        size_t n = 0;
        for (const game::CarpartPhysic* p : runtime->FindObjectsOfType<game::CarpartPhysic>(true))
            n += p->carPartName == game::CarPartName::Tire ? 1 : 0;
        return n;
    }
    int Broken() const {
        int n = 0;
        for (const auto& [name, amount] : tasks)
            n += name == "DestoryCrashCar" ? amount : 0;
        return n;
    }
};

TEST_F(TestCrashedCarTest, EachHitShowsTheLifeLeftAndTheLastBreaksTheWreckIntoLooseTires) {
    struct Step {
        int life;
        float dentMin;
        float dentMax;
        float height;  // of the whole wreck's
    };
    struct Case {
        int damage;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {1,
         {{4, 15, 25, 1.0f}, {3, 30, 50, 0.8f}, {2, 60, 80, 0.6f}, {1, 90, 100, 0.4f}, {0, 100, 100, 0.2f}}},
        {2, {{3, 30, 50, 0.8f}, {1, 90, 100, 0.4f}, {-1, 100, 100, 0.2f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        game::CrashTruck* truck = Truck("CrashTruck" + std::to_string(c.damage));
        truck->damage = c.damage;
        engine::GameObject* roller = Roller(&truck->gameObject());
        const engine::Ref<game::TestCrashedCar> wreck(Wreck());
        Frames(1);
        EXPECT_EQ(wreck.Get()->dentWeights, engine::Vec2(0, 0));
        const int brokenBefore = Broken();
        engine::Log::ClearCapture();
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.life);
            ASSERT_TRUE(wreck);
            game::TestCrashedCar* w = wreck.Get();
            EXPECT_TRUE(w->HitByCrashTruck(roller));
            EXPECT_EQ(w->life, step.life);
            for (const float dent : {w->dentWeights.x, w->dentWeights.y}) {
                EXPECT_GE(dent, step.dentMin);
                EXPECT_LE(dent, step.dentMax);
            }
            EXPECT_NEAR(w->transform().LocalScale().y, 1.5f * step.height, 1e-5f);
            EXPECT_EQ(w->transform().LocalScale().x, 2.0f);
            EXPECT_EQ(w->transform().LocalScale().z, 4.0f);
            EXPECT_EQ(w->isDead, step.life <= 0);
            Seconds(0.25);
        }
        EXPECT_FALSE(wreck);
        EXPECT_TRUE(Logged("Create Part"));
        EXPECT_GE(LooseTires(), 5u);
        EXPECT_LE(LooseTires(), 7u);
        for (const game::CarpartPhysic* p : runtime->FindObjectsOfType<game::CarpartPhysic>(true))
            EXPECT_EQ(p->carpartStorage.Get(), truck->Storage());
        EXPECT_EQ(Broken() - brokenBefore, 1);

        for (game::CarpartPhysic* p : runtime->FindObjectsOfType<game::CarpartPhysic>(true))
            runtime->Destroy(&p->gameObject());
        runtime->Destroy(&truck->gameObject());
        Frames(1);
    }
}

TEST_F(TestCrashedCarTest, HitsCloserThanAFifthOfASecondCountOnceAndACarriedWreckIgnoresThem) {
    game::CrashTruck* truck = Truck("CrashTruck");
    engine::GameObject* roller = Roller(&truck->gameObject());
    game::TestCrashedCar* wreck = Wreck();
    Frames(1);
    EXPECT_TRUE(wreck->HitByCrashTruck(roller));
    Seconds(0.1);
    EXPECT_FALSE(wreck->HitByCrashTruck(roller));
    EXPECT_EQ(wreck->life, 4);
    Seconds(0.15);
    wreck->isTransStatus = true;
    EXPECT_FALSE(wreck->HitByCrashTruck(roller));
    wreck->isTransStatus = false;
    EXPECT_TRUE(wreck->HitByCrashTruck(roller));
    EXPECT_EQ(wreck->life, 3);
}

// Played through physics: a roller resting in the wreck hits it on entering and at every step after, as often
// as the throttle lets it. Without a truck above it the damage is 1 and the tires go to the storage above
// the roller.
TEST_F(TestCrashedCarTest, ARollerStayingInTheWreckBreaksItAndWithoutATruckItsOwnStorageGetsTheParts) {
    engine::GameObject* rig = runtime->CreateObject("Rig");
    rig->AddComponent<engine::Rigidbody>()->isKinematic = true;
    game::CarpartStorage* storage = Storage("CarpartStorage", rig, "Rig");
    engine::GameObject* roller = Roller(&storage->gameObject());
    const engine::Ref<game::TestCrashedCar> wreck(Wreck());
    Frames(1);
    roller->transform().SetPosition({0, 0.5f, 8});
    Seconds(0.7);
    ASSERT_TRUE(wreck);
    EXPECT_LE(wreck.Get()->life, 2);
    EXPECT_GE(wreck.Get()->life, 1);
    Seconds(0.6);
    EXPECT_FALSE(wreck);
    EXPECT_EQ(Broken(), 1);
    const std::vector<game::CarpartPhysic*> tires = runtime->FindObjectsOfType<game::CarpartPhysic>(true);
    ASSERT_FALSE(tires.empty());
    EXPECT_EQ(tires.front()->carpartStorage.Get(), storage);
}

}  // namespace
