// Runner notes: which touches collect them, and how the pool lays them out and hands them out again.

#include "game/currency/CollectMoney.h"

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "game/core/PoolManager.h"
#include "game/currency/CollectMoneySpawn.h"
#include "game/currency/ICollectTruckRider.h"
#include "tests/game/currency/CurrencyFixture.h"

namespace {

// Stands in for the runner's stacked-car component: says whether the car rides in the collect truck.
class FakeRider : public engine::Component, public game::ICollectTruckRider {
  public:
    bool IsInCollectTruck() const override { return inTruck; }
    bool inTruck = false;
};

// Where the fake rider sits. OnParent puts it on the stack above the car, so the note has to look
// beyond the touched object to find it.
enum class Rider { None, OnCar, OnParent };

struct TouchCase {
    const char* what;
    const char* tag;
    Rider rider;
    bool inTruck;
    bool collects;
};

class CollectMoneyTouchTest : public currencytest::CurrencyFixture,
                              public ::testing::WithParamInterface<TouchCase> {};

// Each case lays a note and one touching box in the scene and lets physics report the contact, so
// the test covers the trigger handling and not just the rule behind it.
TEST_P(CollectMoneyTouchTest, CollectsForTheRunnerTruckAndCarsRidingInIt) {
    const TouchCase& c = GetParam();
    engine::GameObject* noteGo = runtime->CreateObject("collectMoney10");
    noteGo->AddComponent<engine::BoxCollider>()->isTrigger = true;
    auto* note = noteGo->AddComponent<game::CollectMoney>();
    note->money = 10;
    int hits = 0;
    note->OnHit.Connect(note, [&hits](int) { ++hits; });

    engine::GameObject* stack = runtime->CreateObject("Stack");
    stack->transform().SetPosition({0.3f, 0, 0});
    // The body is on the stack while the collider and the tag are on its child. The tag therefore
    // has to be read from the touched collider's object and not from the object that holds the
    // body.
    stack->AddComponent<engine::Rigidbody>()->isKinematic = true;
    engine::GameObject* car = runtime->CreateObject("Car", stack);
    car->SetTag(c.tag);
    car->AddComponent<engine::BoxCollider>();
    if (c.rider == Rider::OnCar) car->AddComponent<FakeRider>()->inTruck = c.inTruck;
    if (c.rider == Rider::OnParent) stack->AddComponent<FakeRider>()->inTruck = c.inTruck;

    // This makes 12 frames, or about ten physics steps of 0.02 s, so the contact lasts well beyond
    // the step that first reports it.
    Seconds(0.2);
    EXPECT_EQ(note->isHitted, c.collects) << c.what;
    // The boxes go on overlapping after the hit, so a count of 1 also shows that a lasting touch
    // doesn't collect again.
    EXPECT_EQ(hits, c.collects ? 1 : 0) << c.what;
    EXPECT_EQ(CoinsEarned(), c.collects ? 10 : 0) << c.what;
}

// The runner's truck collects by its tag alone, while a car also needs a rider that says yes. A
// rider without the car tag isn't enough. Cases are named by index because test names can't hold
// the spaces in `what`.
INSTANTIATE_TEST_SUITE_P(
    Touches, CollectMoneyTouchTest,
    ::testing::Values(TouchCase{"the runner truck", "RunnerTruck", Rider::None, false, true},
                      TouchCase{"a car riding in the collect truck", "Car", Rider::OnCar, true, true},
                      TouchCase{"a car whose parent knows it rides", "Car", Rider::OnParent, true, true},
                      TouchCase{"a car not riding in the collect truck", "Car", Rider::OnCar, false, false},
                      TouchCase{"a car without a rider component", "Car", Rider::None, false, false},
                      TouchCase{"an untagged object that rides", "Untagged", Rider::OnCar, true, false},
                      TouchCase{"the player's site truck", "Truck", Rider::None, false, false}),
    [](const auto& param) { return "Case" + std::to_string(param.index); });

class CollectMoneySpawnTest : public currencytest::CurrencyFixture {};

TEST_F(CollectMoneySpawnTest, LaysNotesOutUnderTheAnchorAndReusesThemFresh) {
    engine::GameObject* anchor = Anchor({10, 1, 20});
    // 21 is laid out as 10 + 10 + 1, hence three notes.
    auto notes = game::CollectMoneySpawn::SpawnMoney2(21, &anchor->transform());
    ASSERT_EQ(notes.size(), 3u);
    int total = 0;
    for (auto& n : notes) {
        EXPECT_EQ(n->gameObject().Parent(), anchor);
        const engine::Vec3 p = n->transform().Position();
        EXPECT_FLOAT_EQ(p.y, 1);
        EXPECT_LE(std::abs(p.x - 10), 2.0f);
        EXPECT_LE(std::abs(p.z - 20), 2.0f);
        EXPECT_FALSE(n->isHitted);
        total += n->money;
    }
    EXPECT_EQ(total, 21);

    game::CollectMoney* first = notes[0].Get();
    const engine::Vec3 scale = first->saveScale;
    first->Collect();
    // The second call must do nothing: the coins earned below equal one note's worth, not two.
    first->Collect();
    Seconds(0.45);
    EXPECT_EQ(CoinsEarned(), first->money);
    EXPECT_FALSE(first->gameObject().ActiveSelf()) << "back in the pool";
    EXPECT_EQ(first->gameObject().Parent(), &game::PoolManager::Instance()->gameObject());

    // Laying out more notes than are waiting hands the recycled one out again, ready for a new run.
    auto again = game::CollectMoneySpawn::SpawnMoney2(30, &anchor->transform());
    bool reused = false;
    for (auto& n : again) {
        if (n.Get() != first) continue;
        reused = true;
        EXPECT_FALSE(n->isHitted);
        EXPECT_EQ(n->transform().LocalScale(), scale);
        EXPECT_EQ(n->gameObject().Parent(), anchor);
    }
    EXPECT_TRUE(reused);
    // A full second is longer than the 0.45 s the note took to return to the pool, so an animation
    // left over from its first life would have changed the scale by now.
    Seconds(1);
    if (reused) {
        EXPECT_EQ(first->transform().LocalScale(), scale) << "the old rise must not go on after reuse";
    }
}

TEST_F(CollectMoneySpawnTest, BadAnchorsAreSkipped) {
    // No anchor, a negative amount and zero each give an empty list, so callers can loop over the
    // result without a check.
    EXPECT_TRUE(game::CollectMoneySpawn::SpawnMoney2(100, nullptr).empty());
    engine::GameObject* anchor = Anchor({0, 0, 0});
    EXPECT_TRUE(game::CollectMoneySpawn::SpawnMoney2(-1, &anchor->transform()).empty());
    EXPECT_TRUE(game::CollectMoneySpawn::SpawnMoney2(0, &anchor->transform()).empty());
}

}  // namespace
