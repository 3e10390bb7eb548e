// The car catalogue over the shipped car table: the class a random car starts from by level, the fall-back
// to lower classes while a class has no unlocked model, the locked prize that lowers the level while classes
// run out, unlocks moving a model between lists, and the factory body kept out.

#include "game/cars/PreparedCarControl.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/cars/CarItem.h"
#include "game/core/GameData.h"
#include "tests/game/cars/CarsFixture.h"

namespace {

using game::PreparedCarControl;

std::string P(const std::string& model) {
    return "Entities/Prefabs/Car/PreparedCar/" + model;
}

class PreparedCarControlTest : public testsupport::CarsFixture {
  protected:
    // A catalogue of the table's first models per class, at `level`, with `unlocked` models unlocked first.
    PreparedCarControl* Catalogue(int level, const std::vector<std::string>& unlocked = {}) {
        for (const std::string& m : unlocked)
            engine::Prefs::SetInt("Car_" + m, 1);
        game::GameData::ClearCache();
        if (level > 1) game::GameData::SetBuildingLevelData("JunkYard1", level);
        auto detached = runtime->CreateDetached("PreparedCarControl");
        auto* c = detached->AddComponent<PreparedCarControl>();
        c->mClass0Cars = {P("Flora-8-blue"), P("Pico-2-green")};
        c->mClass1Cars = {P("Florence-3122"), P("Marlow-5-white"), P("Dune-1-sand")};  // Dune is task-locked
        c->mClass2Cars = {P("Vesper-9-black"), P("Otter-6-teal")};
        c->mClass3Cars = {P("Solano-5-red"), P("Harrow-8-silver")};
        c->mClass4Cars = {P("Corvid-7-black")};
        c->mClass5Cars = {P("Tempest-9-blue")};
        runtime->Adopt(std::move(detached));
        return c;
    }
    // The classes of `n` random cars.
    std::map<int, int> Classes(PreparedCarControl& c, int n) {
        std::map<int, int> seen;
        for (int i = 0; i < n; ++i) {
            engine::GameObject* go = c.GetRandomPreparedCar();
            if (go == nullptr) {
                ADD_FAILURE() << "no car";
                continue;
            }
            EXPECT_EQ(go->Parent(), nullptr);
            ++seen[go->GetComponent<game::CarItem>()->carClass];
            runtime->DestroyImmediate(go);
        }
        return seen;
    }
};

TEST(PreparedCarControlClassTest, TheClassMixByLevel) {
    struct Case {
        int level, half, third, r, expected;
    };
    for (const Case& c :
         {Case{1, 0, 2, 99, 0}, Case{1, 1, 0, 0, 1},  Case{2, 1, 2, 50, 2}, Case{2, 0, 0, 50, 0},
          Case{3, 1, 0, 39, 1}, Case{3, 0, 0, 39, 0}, Case{3, 0, 0, 40, 2}, Case{3, 0, 0, 69, 2},
          Case{3, 0, 0, 70, 3}, Case{3, 0, 0, 94, 3}, Case{3, 0, 0, 95, 4}, Case{4, 0, 0, 39, 2},
          Case{4, 0, 0, 40, 3}, Case{4, 0, 0, 89, 4}, Case{4, 0, 0, 90, 5}, Case{5, 0, 0, 9, 2},
          Case{5, 0, 0, 10, 3}, Case{5, 0, 0, 59, 3}, Case{5, 0, 0, 60, 4}, Case{5, 0, 0, 79, 4},
          Case{5, 0, 0, 80, 5}, Case{0, 1, 2, 99, 0}, Case{6, 1, 2, 99, 0}}) {
        EXPECT_EQ(PreparedCarControl::ChooseClass(c.level, c.half, c.third, c.r), c.expected)
            << "level " << c.level << " half " << c.half << " third " << c.third << " r " << c.r;
    }
}

TEST_F(PreparedCarControlTest, RandomCarsFallToLowerClassesWithoutUnlockedModels) {
    // Level 1 without an unlocked class-1 model: every car is class 0.
    PreparedCarControl* none = Catalogue(1);
    EXPECT_EQ(Classes(*none, 40), (std::map<int, int>{{0, 40}}));
    runtime->DestroyImmediate(&none->gameObject());

    // With one: about half are class 1.
    PreparedCarControl* one = Catalogue(1, {"Marlow-5-white"});
    const std::map<int, int> mix = Classes(*one, 200);
    EXPECT_EQ(mix.size(), 2u);
    EXPECT_GT(mix.at(1), 70);
    EXPECT_GT(mix.at(0), 70);
    runtime->DestroyImmediate(&one->gameObject());

    // Level 5 with classes 0, 1 (from above) and 3 unlocked: picks of 4 and 5 fall to 3, picks of 2 to 1.
    PreparedCarControl* top = Catalogue(5, {"Solano-5-red"});
    EXPECT_EQ(top->level, 5);
    const std::map<int, int> topMix = Classes(*top, 200);
    EXPECT_EQ(topMix.size(), 2u);
    EXPECT_GT(topMix.at(3), 150);
    EXPECT_GT(topMix.at(1), 5);
}

TEST_F(PreparedCarControlTest, TheLockedPrizeLowersTheLevelWhileClassesRunOutAndComesOncePerMap) {
    PreparedCarControl* c = Catalogue(4, {"Corvid-7-black"});
    EXPECT_TRUE(c->mClass4Cars.empty());
    EXPECT_EQ(c->mTaskLockedCars, std::vector<std::string>{P("Dune-1-sand")});
    game::GameData::SetIsCanLoadNewLockedCar(true);
    engine::GameObject* prize = c->GetRandomLockedCarByLevel();
    ASSERT_NE(prize, nullptr);
    EXPECT_EQ(prize->GetComponent<game::CarItem>()->carClass, 3);
    EXPECT_EQ(c->level, 3);
    EXPECT_FALSE(game::GameData::IsCanLoadNewLockedCar());
    EXPECT_EQ(c->GetRandomLockedCarByLevel(), nullptr);

    // Unlocking a model moves it to the unlocked list at once.
    game::GameData::UnlockNewCar("Harrow-8-silver");
    EXPECT_EQ(c->mClass3UnlockedCars, std::vector<std::string>{P("Harrow-8-silver")});
    EXPECT_EQ(c->mClass3Cars, std::vector<std::string>{P("Solano-5-red")});

    // Nothing locked left at or below the level: none.
    for (const char* m :
         {"Solano-5-red", "Vesper-9-black", "Otter-6-teal", "Florence-3122", "Marlow-5-white"})
        game::GameData::UnlockNewCar(m);
    game::GameData::SetIsCanLoadNewLockedCar(true);
    EXPECT_EQ(c->GetRandomLockedCarByLevel(), nullptr);
    EXPECT_EQ(c->level, 1);
}

TEST_F(PreparedCarControlTest, MakesCarsByNameAndRefusesUnknownOnes) {
    PreparedCarControl* c = Catalogue(1);
    engine::GameObject* parent = runtime->CreateObject("Space");
    game::CarItem* car = c->CreateCarByName("Otter-6-teal", game::CarStatus::Sticked, parent, "Wave");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->Name(), "Otter-6-teal");
    EXPECT_EQ(car->gameObject().Parent(), parent);
    EXPECT_EQ(car->carStatus, game::CarStatus::Sticked);
    EXPECT_EQ(car->theStickerName, "Wave");
    EXPECT_EQ(car->perfectPrice, 2500);

    engine::Log::ClearCapture();
    EXPECT_EQ(c->CreateCarByName("Nope", game::CarStatus::Dirty, nullptr, ""), nullptr);
    EXPECT_EQ(c->GetCarByName("Nope"), nullptr);
    EXPECT_TRUE(engine::Log::Contains("GetCarByName error, carName = Nope"));
}

TEST_F(PreparedCarControlTest, TheFactoryBodyIsNoCatalogueCar) {
    auto detached = runtime->CreateDetached("PreparedCarControl");
    auto* c = detached->AddComponent<PreparedCarControl>();
    c->mClass0Cars = {P("Halley"), P("Flora-8-blue")};
    runtime->Adopt(std::move(detached));
    EXPECT_FALSE(c->HasCar("Halley"));
    EXPECT_EQ(c->mClass0UnlockedCars, std::vector<std::string>{P("Flora-8-blue")});
    EXPECT_TRUE(engine::Log::Contains("'Halley' is the factory's body"));
}

}  // namespace
