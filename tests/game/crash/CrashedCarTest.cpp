/*
 * Breaks wrecks with a truck's roller and checks what each hit costs, how often hits count, and
 * what a broken wreck leaves behind. Most tests call HitByCrashTruck directly and move the clock
 * on between hits; one lets physics deliver them through the roller's trigger. A wreck has to be
 * on the pile and out of its carried state before it can be hit. The part it leaves goes to the
 * storage belonging to the hitter, and the final test checks the wreck models themselves.
 */
#include "game/crash/CrashedCar.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/data/Prefs.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/cars/CarMaterial.h"
#include "game/config/AIRacingTemplate.h"
#include "game/parts/Carpart.h"
#include "game/platform/desktop/DesktopBridge.h"
#include "game/platform/desktop/DesktopPlatform.h"
#include "tests/game/crash/CrashFixture.h"

namespace {

using game::CrashedCar;

class CrashedCarTest : public crashtest::CrashFixture {
  protected:
    /// Hits `car` with `truck`'s roller once every 0.25 s until it breaks; the number of hits taken.
    int HitsToBreak(CrashedCar* car, game::CrashTruck* truck) {
        // The wreck is destroyed some time after it breaks, so it is watched through a Ref that
        // then reads null. The limit of 20 ends the loop if it never breaks.
        const engine::Ref<CrashedCar> ref(car);
        int hits = 0;
        while (ref.Get() != nullptr && !ref->IsBroken() && hits < 20) {
            if (ref->HitByCrashTruck(Roller(truck))) ++hits;
            if (!ref->IsBroken()) {
                // Damage below 1 counts as 1. With damage 2 the life reads 3, then 1, and the
                // third hit breaks the wreck.
                EXPECT_EQ(ref->life, 5 - hits * std::max(truck->damage, 1));
                // Height follows life: 10 at the full life of 5, 8 after one hit of damage 1.
                EXPECT_FLOAT_EQ(ref->crushPivot->transform().LocalScale().z,
                                2.0f * static_cast<float>(ref->life));
            }
            // Longer than the 0.2 s throttle, so that the next hit is accepted.
            RunFor(0.25);
        }
        return hits;
    }
    /// Parts made so far that fly to or lie in `bed`.
    static int PartsFor(game::CarpartStorage* bed) {
        int moving = 0;
        for (game::CarPartName kind :
             {game::CarPartName::Paint, game::CarPartName::Engine, game::CarPartName::Tire})
            moving += bed->MovingCount(kind);
        return bed->GetItemStoredCount() + moving;
    }
};

TEST_F(CrashedCarTest, AWreckBreaksOnceItsLifeIsGoneByTheTrucksDamage) {
    // `hits` is the life of 5 divided by the damage and rounded up: 5 / 2 gives 3, 5 / 3 gives 2,
    // and 9 still needs one hit.
    struct Case {
        int damage;
        int hits;
    };
    // A truck set up with no damage hits as the plain one does rather than never breaking anything.
    for (const Case c : {Case{1, 5}, Case{2, 3}, Case{3, 2}, Case{5, 1}, Case{9, 1}, Case{0, 5}}) {
        SCOPED_TRACE("damage " + std::to_string(c.damage));
        MakePile();
        game::CrashTruck* truck = MakeCrashTruck(c.damage);
        CrashedCar* car = WreckOnPile();
        ASSERT_FALSE(car->isTransStatus);
        // `tasks` keeps growing from case to case, so only the difference counts.
        const size_t tasksBefore = tasks.size();
        std::vector<float> rumbles;
        game::DesktopPlatform::Bridge()->SetRumble(
            [&](float strength, float) { rumbles.push_back(strength); });
        engine::Input::SetGamepadConnected(true);
        EXPECT_EQ(HitsToBreak(car, truck), c.hits);
        engine::Input::Reset();
        // A light tap for each hit that leaves life, a heavy one for the break.
        ASSERT_EQ(rumbles.size(), static_cast<size_t>(c.hits));
        // Written as i + 1 < size so that nothing is compared when a single hit breaks the wreck.
        for (size_t i = 0; i + 1 < rumbles.size(); ++i)
            EXPECT_LT(rumbles[i], rumbles.back());
        RunFor(0.1);
        EXPECT_EQ(LiveWrecks(), 0u);
        EXPECT_EQ(pile->CurrentCount, 0);
        EXPECT_EQ(Stored(PileKey), R"({"id":"TestWreckPile","CrashedCarData":[]})");
        ASSERT_EQ(tasks.size(), tasksBefore + 1);
        EXPECT_EQ(tasks.back().first, "DestoryCrashCar");
        RunFor(2);
        EXPECT_EQ(PartsFor(truck->Storage()), 1);
        runtime->DestroyImmediate(&pile->gameObject());
        runtime->DestroyImmediate(&truck->gameObject());
        // The bed now holds this case's part, and the next truck's bed has the same storageName.
        // Without this the part could be loaded there and spoil the count of one.
        engine::Prefs::DeleteKey("TestCrashTruck");
        Frames(1);
    }
}

TEST_F(CrashedCarTest, HitsComeAtMostEveryFifthOfASecondAndNotWhileCarried) {
    MakePile();
    game::CrashTruck* truck = MakeCrashTruck(1);
    CrashedCar* car = WreckOnPile();
    // Hits are tried at 0, 0, 0.1 and 0.25 s. Only the first and last are accepted, and the
    // refused ones cost no life, so 5 becomes 3.
    EXPECT_TRUE(car->HitByCrashTruck(Roller(truck)));
    EXPECT_FALSE(car->HitByCrashTruck(Roller(truck)));
    RunFor(0.1);
    EXPECT_FALSE(car->HitByCrashTruck(Roller(truck)));
    RunFor(0.15);
    EXPECT_TRUE(car->HitByCrashTruck(Roller(truck)));
    EXPECT_EQ(car->life, 3);

    // Each wreck has a throttle of its own.
    CrashedCar* other = WreckOnPile();
    // The result does not matter here: accepted or not, `car` is within its throttle time
    // afterwards. A throttle shared by the wrecks would then refuse the hit on `other` in the same
    // instant.
    car->HitByCrashTruck(Roller(truck));
    EXPECT_TRUE(other->HitByCrashTruck(Roller(truck)));

    // A wreck fresh from Create counts as carried until it is put on a pile, so the roller must
    // not touch its life.
    CrashedCar* carried = CrashedCar::Create(Model, 1, nullptr, {0, 2, 30}, 0);
    ASSERT_NE(carried, nullptr);
    EXPECT_TRUE(carried->isTransStatus);
    EXPECT_FALSE(carried->HitByCrashTruck(Roller(truck)));
    EXPECT_EQ(carried->life, 5);
}

TEST_F(CrashedCarTest, ARollerTriggerStandingInAWreckHitsItEveryFifthOfASecondAndOtherTagsDoNot) {
    MakePile();
    game::CrashTruck* truck = MakeCrashTruck(1);
    CrashedCar* car = WreckOnPile();
    const engine::Ref<CrashedCar> ref(car);
    car->rb->isKinematic = true;  // stays put while the roller stands in it

    // A trigger with another tag in the wreck does nothing.
    Roller(truck)->SetTag("Truck");
    truck->transform().SetPosition(car->transform().Position() + engine::Vec3(0, 0.5f, 0));
    RunFor(1);
    EXPECT_EQ(car->life, 5);

    // The roller already stands in the wreck when its tag changes, so the hits must come without
    // it moving in anew.
    Roller(truck)->SetTag(CrashedCar::BreakerTag);
    RunFor(0.5);
    // One hit on entering and then one every 0.2 s (0, 0.2, 0.4 at most; frame steps make the gaps slightly
    // longer).
    EXPECT_GE(car->life, 2);
    // Two or three hits fit into the half second, which leaves 3 or 2 of the 5 lives.
    EXPECT_LE(car->life, 3);
    EXPECT_TRUE(RunUntil([&] { return ref.Get() == nullptr; }, 2));
    RunFor(2);
    EXPECT_EQ(PartsFor(truck->Storage()), 1);
}

TEST_F(CrashedCarTest, EachWreckLeavesExactlyOnePartOfAKindWithEqualChance) {
    MakePile(60);
    game::CrashTruck* truck = MakeCrashTruck(5);
    std::map<game::CarPartName, int> kinds;
    constexpr int Wrecks = 45;
    for (int i = 0; i < Wrecks; ++i) {
        CrashedCar* car = CrashedCar::Create(Model, 1, nullptr, {0, 1, 0}, 0);
        ASSERT_NE(car, nullptr);
        // Makes the wreck ready to be hit right away, which saves waiting out the drop for each of
        // the 45.
        car->ChangeToRecycleState(pile);
        ASSERT_TRUE(car->HitByCrashTruck(Roller(truck)));
        Frames(1);
    }
    // The kinds are counted from the bed's slots below, so parts still in flight need time to land
    // first.
    RunFor(3);
    EXPECT_EQ(LiveWrecks(), 0u);
    game::CarpartStorage* bed = truck->Storage();
    EXPECT_EQ(PartsFor(bed), Wrecks);
    // Empty slots give null and are passed over.
    for (int i = 0; i < bed->SlotCount(); ++i)
        if (game::Carpart* part = bed->ItemAt(i)) ++kinds[part->carPartName];
    EXPECT_EQ(kinds.count(game::CarPartName::None), 0u);
    // 45 draws of three equally likely kinds: each kind comes at least five times (fewer has odds of about 4
    // in 10,000, and the draws are seeded per test).
    for (game::CarPartName kind :
         {game::CarPartName::Paint, game::CarPartName::Engine, game::CarPartName::Tire})
        EXPECT_GE(kinds[kind], 5) << game::CarPartNameText(kind);
}

TEST_F(CrashedCarTest, WithoutACrushingTruckTheHitterLosesOneLifeAndGetsThePartInItsOwnStorage) {
    MakePile();
    engine::GameObject* loader = Make("Loader", nullptr, {0, 0, 40}, [&](engine::GameObject& go) {
        engine::GameObject* grid = runtime->CreateObject("Grid");
        grid->SetParent(&go, false);
        grid->AddComponent<game::PlaceGrid>()->SetGridSize({2, 2, 2});
        go.AddComponent<game::CarpartStorage>()->storageName = "Loader";
        engine::GameObject* arm = runtime->CreateObject("Arm");
        arm->SetParent(&go, false);
    });
    CrashedCar* car = WreckOnPile();
    engine::GameObject* arm = loader->FindChild("Arm");
    int hits = 0;
    // A raw pointer is enough here: no frame runs once the wreck is broken, so `car` is not read
    // after it is destroyed.
    while (!car->IsBroken()) {
        hits += car->HitByCrashTruck(arm) ? 1 : 0;
        if (!car->IsBroken()) RunFor(0.25);
    }
    EXPECT_EQ(hits, 5);
    RunFor(2);
    EXPECT_EQ(loader->GetComponent<game::CarpartStorage>()->GetItemStoredCount(), 1);
}

TEST_F(CrashedCarTest, EveryComputerRaceCarHasACrushedWreckModel) {
    std::set<std::string> names;
    for (const auto& row : game::AIRacingTemplate::Lis())
        names.insert(row->name);
    // An empty table would let the loop below pass without checking a single model.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        CrashedCar* car = CrashedCar::Create(name, 2, nullptr, {0, 0, 0}, 10);
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->gameObject().Name(), name);
        EXPECT_EQ(car->GetMatColor(), 2);
        EXPECT_TRUE(car->isTransStatus);
        ASSERT_NE(car->rb.Get(), nullptr);
        EXPECT_TRUE(car->rb->isKinematic);
        ASSERT_NE(car->carMaterial.Get(), nullptr);
        ASSERT_NE(car->smr.Get(), nullptr);
        ASSERT_NE(car->crushPivot.Get(), nullptr);
        // 10 is the height scale of an unhurt wreck, twice its life of 5.
        EXPECT_EQ(car->crushPivot->transform().LocalScale(), engine::Vec3(10, 10, 10));
        // The crushed look: dull, grimy, and two dents in [30, 80).
        EXPECT_LE(car->carMaterial->metalValue, 0.12f);
        EXPECT_GE(car->carMaterial->dirtValue, 0.3f);
        EXPECT_LE(car->carMaterial->dirtValue, 0.5f);
        EXPECT_EQ(car->dentPanels.size(), 2u);
        for (float w : {car->dentWeight0, car->dentWeight1}) {
            EXPECT_GE(w, 30);
            EXPECT_LT(w, 80);
        }
        // The crushed pivot's z is up: flattening lowers the wreck, it does not shorten it.
        const engine::Vec3 up = car->crushPivot->transform().Rotation() * engine::Vec3(0, 0, 1);
        EXPECT_NEAR(up.y, 1, 1e-4);
        runtime->DestroyImmediate(&car->gameObject());
    }
}

}  // namespace
