// Ground pickups: who collects them, that a pickup pays once, that a spawned pile settles in a heap on the
// ground where it was spawned and can be driven through, and the diamond stack.

#include "game/currency/Money.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/currency/CollectDiamond.h"
#include "game/currency/DiamondSpawn.h"
#include "game/currency/MoneySpawn.h"
#include "tests/game/currency/CurrencyFixture.h"

namespace {

// Follows pickups from their spawning, through the touch that collects them, to the payment. A
// touch marks a pickup collected and raises OnHit at once, but the coins are credited only as its
// animation ends and the object goes, so the tests step the clock in parts and look on both sides
// of that moment. Touch tests float a single pickup with MakePickup, while pile tests spawn
// through MoneySpawn and let physics drop the notes. DiamondSpawn is checked the same way against
// the diamond balance.
class MoneyTest : public currencytest::CurrencyFixture {
  protected:
    /// A hand-made pickup worth `value`, floating (no gravity) at `pos`.
    game::Money* MakePickup(int value, const engine::Vec3& pos) {
        engine::GameObject* go = runtime->CreateObject("Note");
        // The same layer the spawned pickups are checked for below, so a hand-made one meets the
        // same colliders.
        go->SetLayer(11);
        go->transform().SetPosition(pos);
        go->AddComponent<engine::Rigidbody>()->useGravity = false;
        go->AddComponent<engine::BoxCollider>()->size = {1, 0.2f, 1};
        auto* money = go->AddComponent<game::Money>();
        money->money = value;
        // The counter starts again with each pickup made, so a test that needs two pickups at once
        // cannot tell their hits apart by it.
        hits = 0;
        money->OnHit.Connect(money, [this](int) { ++hits; });
        return money;
    }
    int hits = 0;
};

TEST_F(MoneyTest, TouchedByTwoTruckPartsInOneStepPaysOnceAndGoes) {
    game::Money* money = MakePickup(100, {0, 0, 0});
    // The raw pointer dangles once the pickup is destroyed; the Ref turns null instead, which is
    // how the end of the animation is seen.
    const engine::Ref<game::Money> ref(money);
    // The pickup spans x -0.5 to 0.5 and the two boxes begin at 0.1 and -0.1, so both overlap it
    // from the first step and compete for the same payment.
    Box("TruckHead", {0.6f, 0, 0}, {1, 1, 1}, "Truck");
    Box("TruckTrailer", {-0.6f, 0, 0}, {1, 1, 1}, "Truck");

    Seconds(0.04);  // two physics steps
    EXPECT_TRUE(money->IsCollected());
    EXPECT_EQ(hits, 1);
    // Once collected, the body must ignore forces and the collider must push nothing, or the
    // animation and the truck would disturb each other.
    EXPECT_TRUE(money->mRigidbody->isKinematic);
    EXPECT_TRUE(money->mCollider->isTrigger);
    EXPECT_EQ(CoinsEarned(), 0) << "the coins arrive as the animation ends";

    // This brings the clock to 0.24 s, just short of the payout; the next 0.1 s passes it.
    Seconds(0.2);
    EXPECT_EQ(CoinsEarned(), 0);
    EXPECT_EQ(hits, 1);
    Seconds(0.1);
    EXPECT_EQ(CoinsEarned(), 100);
    EXPECT_EQ(ref.Get(), nullptr) << "gone 0.31 s after the hit";
    // A late second payment from the other truck part would show up here as 200.
    Seconds(1);
    EXPECT_EQ(CoinsEarned(), 100);
}

struct ToucherCase {
    const char* what;
    // Tag of the object that holds the touching collider; bodyTag is the tag of its parent with
    // the Rigidbody. Truck on either one is enough to collect.
    const char* colliderTag;
    const char* bodyTag;  // nullptr: a static collider without a body
    bool collects;
};

class MoneyToucherTest : public MoneyTest, public ::testing::WithParamInterface<ToucherCase> {};

TEST_P(MoneyToucherTest, OnlyThePlayersVehicleCollects) {
    const ToucherCase& c = GetParam();
    const engine::Ref<game::Money> money(MakePickup(10, {0, 0, 0}));
    if (c.bodyTag == nullptr) {
        Box("Toucher", {0.8f, 0, 0}, {1, 1, 1}, c.colliderTag);
    } else {
        // The body's own box is tiny, x 0.75 to 0.85, and misses the pickup, which ends at 0.5.
        // Only the child part, 0.3 to 1.3, touches it, so the two tags are tested apart.
        engine::GameObject* body = Box("Body", {0.8f, 0, 0}, {0.1f, 0.1f, 0.1f}, c.bodyTag, true);
        engine::GameObject* part = runtime->CreateObject("Part", body);
        part->SetTag(c.colliderTag);
        part->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
    }
    Seconds(0.2);
    EXPECT_EQ(hits, c.collects ? 1 : 0) << c.what;
    // After 0.2 s a collected pickup is still playing its animation, so its state can be read;
    // after 0.5 s it must be gone.
    ASSERT_NE(money.Get(), nullptr);
    EXPECT_EQ(money->IsCollected(), c.collects) << c.what;
    Seconds(0.3);
    EXPECT_EQ(money.Get() == nullptr, c.collects) << c.what;
    EXPECT_EQ(CoinsEarned(), c.collects ? 10 : 0) << c.what;
}

// Test names may hold only letters, digits and underscores, so the cases are named by index and
// the readable text goes into the failure messages.
INSTANTIATE_TEST_SUITE_P(
    Touchers, MoneyToucherTest,
    ::testing::Values(ToucherCase{"a static collider tagged Truck", "Truck", nullptr, true},
                      ToucherCase{"an untagged part of a body tagged Truck", "Untagged", "Truck", true},
                      ToucherCase{"a Truck-tagged part of an untagged body", "Truck", "Untagged", true},
                      ToucherCase{"the ground", "Untagged", nullptr, false},
                      ToucherCase{"a car", "Car", "Car", false},
                      ToucherCase{"the runner truck", "RunnerTruck", "RunnerTruck", false}),
    [](const auto& param) { return "Case" + std::to_string(param.index); });

TEST_F(MoneyTest, SpawnedPileSettlesInAHeapOnTheGroundAroundItsAnchor) {
    Ground();
    engine::GameObject* anchor = Anchor({6, 0, -4});
    game::MoneySpawn::SpawnMoney(12345, &anchor->transform(), false);
    auto pickups = All<game::Money>();
    // 15 is the digit sum of 12345 (1+2+3+4+5): one pickup for each unit of each digit.
    ASSERT_EQ(pickups.size(), 15u);
    for (game::Money* m : pickups) {
        const engine::Vec3 p = m->transform().Position();
        EXPECT_GE(p.y, 2.0f) << "dropped from 2..8 above the anchor";
        EXPECT_LE(p.y, 8.0f);
        EXPECT_LE(std::abs(p.x - 6), 1.0f);
        EXPECT_LE(std::abs(p.z + 4), 1.0f);
        EXPECT_EQ(m->gameObject().Layer(), 11);
    }

    Seconds(8);
    int paid = 0, resting = 0;
    // Nothing tagged Truck exists yet, so no pickup has been collected and the raw pointers taken
    // at the spawn still point at live objects.
    for (game::Money* m : pickups) {
        const engine::Vec3 p = m->transform().Position();
        EXPECT_GT(p.y, -0.05f) << m->Name() << " sank into the ground";
        EXPECT_LT(p.y, 3.0f) << m->Name() << " is not lying in the heap";
        EXPECT_LT(glm::length(engine::Vec2(p.x - 6, p.z + 4)), 5.0f) << m->Name() << " left the heap";
        // A note may still creep down the side of the heap, but none is thrown about.
        const float speed = glm::length(m->mRigidbody->velocity());
        EXPECT_LT(speed, 1.5f) << m->Name() << " is still flying";
        resting += speed < 0.3f ? 1 : 0;
        EXPECT_FALSE(m->IsCollected());
        paid += m->money;
    }
    // Three of the 15 may still be creeping, below the 1.5 limit above, because the exact rest of
    // a physics heap is not fixed.
    EXPECT_GE(resting, 12);
    EXPECT_EQ(paid, 12345);

    // The truck drives through the heap and takes all of it.
    engine::GameObject* truck = Box("TruckHead", {-6, 1, -4}, {3, 2, 11}, "Truck", true);
    auto* body = truck->GetComponent<engine::Rigidbody>();
    // 150 steps of 0.15 carry the truck 22.5 units, from x -6 to 16.5. Being 11 deep around z -4,
    // it sweeps the whole 5-unit radius around the anchor that the loop above allows.
    for (int i = 0; i < 150; ++i) {
        body->MovePosition(body->position() + engine::Vec3(0.15f, 0, 0));
        Frames(1);
    }
    // Leaves time for the animation of the last pickup touched, since coins are credited only at
    // its end.
    Seconds(1);
    EXPECT_EQ(CoinsEarned(), 12345);
    EXPECT_TRUE(All<game::Money>().empty());
}

TEST_F(MoneyTest, APickupKnockedThroughTheGroundComesBackToItsHeap) {
    Ground();
    engine::GameObject* anchor = Anchor({0, 0, 0});
    auto pickups = game::MoneySpawn::SpawnMoney2(1, &anchor->transform());
    ASSERT_EQ(pickups.size(), 1u);
    Seconds(3);
    game::Money* coin = pickups[0].Get();
    ASSERT_NE(coin, nullptr);
    // Two ways out of the heap are tried in turn. This one is straight down, with x and z
    // unchanged, so only the depth can bring the coin back.
    coin->mRigidbody->SetPosition({0, -5, 0});
    Seconds(0.1);
    EXPECT_GT(coin->transform().Position().y, -0.5f);
    // Here the height is fine and only the distance from the anchor, 30 units, is wrong.
    coin->mRigidbody->SetPosition({30, 0.5f, 0});
    Seconds(0.1);
    EXPECT_LT(std::abs(coin->transform().Position().x), 2.0f);
}

// Zero, a negative amount and a null anchor must each return without creating a pickup;
// SpawnMoney2 reports this as an empty list.
TEST_F(MoneyTest, ZeroCoinsSpawnNothingAndBadInputIsSkipped) {
    engine::GameObject* anchor = Anchor({0, 0, 0});
    game::MoneySpawn::SpawnMoney(0, &anchor->transform(), false);
    EXPECT_TRUE(All<game::Money>().empty());
    EXPECT_TRUE(game::MoneySpawn::SpawnMoney2(-5, &anchor->transform()).empty());
    game::MoneySpawn::SpawnMoney(100, nullptr, true);
    EXPECT_TRUE(game::MoneySpawn::SpawnMoney2(100, nullptr).empty());
    EXPECT_TRUE(All<game::Money>().empty());
    Frames(2);
}

TEST_F(MoneyTest, DiamondsStackInAColumnAndPayDiamonds) {
    engine::GameObject* anchor = Anchor({2, 0, 3});
    auto diamonds = game::DiamondSpawn::SpawnDiamond(&anchor->transform(), 4);
    ASSERT_EQ(diamonds.size(), 4u);
    for (size_t i = 0; i < diamonds.size(); ++i) {
        const engine::Vec3 p = diamonds[i]->transform().Position();
        EXPECT_FLOAT_EQ(p.y, 0.5f * static_cast<float>(i));
        // Each diamond sits on the anchor or one unit to its negative side, on x and z separately.
        // The values are whole numbers that a float holds exactly, so comparing with == works.
        EXPECT_TRUE(p.x == 1.0f || p.x == 2.0f) << p.x;
        EXPECT_TRUE(p.z == 2.0f || p.z == 3.0f) << p.z;
        EXPECT_EQ(diamonds[i]->diamond, 1);
    }
    const int before = gm->GetCurrentDiamond();
    for (auto& d : diamonds)
        d->Collect();
    // Collecting the same diamond twice must not pay twice: the balance rises by 4, not 5.
    diamonds[0]->Collect();
    Seconds(0.5);
    EXPECT_EQ(gm->GetCurrentDiamond(), before + 4);
    EXPECT_TRUE(All<game::CollectDiamond>().empty());

    // A huge sale keeps its value in a short stack.
    auto many = game::DiamondSpawn::SpawnDiamond(&anchor->transform(), 1000);
    ASSERT_EQ(many.size(), size_t(game::DiamondSpawn::MaxStacked));
    // With the count capped at MaxStacked, the diamonds must carry more than 1 each, and the
    // shares must add up without a rounding loss.
    int total = 0;
    for (auto& d : many)
        total += d->diamond;
    EXPECT_EQ(total, 1000);
}

}  // namespace
