// Payments shown as flights: spent notes and diamonds come from high above and to the right, end in the
// target, go back to the pool, and the amount shows above the target.

#include <gtest/gtest.h>

#include "engine/data/Resources.h"
#include "engine/render/TextMesh.h"
#include "game/core/PoolManager.h"
#include "game/currency/UsedDiamond.h"
#include "game/currency/UsedDiamondSpawn.h"
#include "game/currency/UsedMoney.h"
#include "game/currency/UsedMoneySpawn.h"
#include "game/fx/FloatingTextPlayer.h"
#include "tests/game/currency/CurrencyFixture.h"

namespace {

// Checks the visual side of a payment: spawning the flying objects, their trip to the target, and
// the text with the amount. Each test calls a spawner with an amount and the target's transform,
// then steps the clock past the landing time. Objects that land are switched off and kept in the
// pool, not destroyed, so counting the active ones tells how many are still in flight. The text
// player is never passed to the spawners, so it has to be in the scene before a payment is made.
class SpentMoneyTest : public currencytest::CurrencyFixture {
  protected:
    void SetUp() override {
        CurrencyFixture::SetUp();
        engine::GameObject* go = engine::Resources::Instantiate("Entities/Prefabs/Fx/FloatingTextPlayer");
        ASSERT_NE(go, nullptr);
        player = go->GetComponent<game::FloatingTextPlayer>();
        target = Anchor({4, 0, 9});
    }
    /// The texts the player shows now.
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (size_t i = 0; i < player->gameObject().ChildCount(); ++i) {
            engine::GameObject* c = player->gameObject().Child(i);
            // A text that is not showing stays as an inactive child, so only active children
            // count.
            if (c->ActiveSelf()) out.push_back(c->GetComponent<engine::TextMesh>()->text);
        }
        return out;
    }
    template <typename T>
    int Flying() {
        // All without an argument leaves out inactive objects, so notes waiting in the pool are
        // not counted.
        return static_cast<int>(All<T>().size());
    }

    game::FloatingTextPlayer* player = nullptr;
    engine::GameObject* target = nullptr;
};

TEST_F(SpentMoneyTest, NotesFlyFromHighAboveIntoTheTargetAndBackToThePool) {
    game::UsedMoneySpawn::SpawnMoney(1234, &target->transform());
    auto notes = All<game::UsedMoney>();
    // One note for each unit of each digit: 1+2+3+4 = 10.
    ASSERT_EQ(notes.size(), 10u);
    EXPECT_EQ(Texts(), std::vector<std::string>{"-$1234"});
    EXPECT_EQ(player->StyleOf(1).channel, 1);
    for (auto* n : notes) {
        const engine::Vec3 p = n->transform().Position();
        EXPECT_GE(p.y, 20.0f);
        EXPECT_LE(p.y, 25.0f);
        // The target stands at x 4, so the notes start 5 to 8 units to its right, at the target's
        // own z.
        EXPECT_GE(p.x, 4 + 5.0f);
        EXPECT_LE(p.x, 4 + 8.0f);
        EXPECT_FLOAT_EQ(p.z, 9);
    }
    // A flight takes 0.8 s after a start delay of up to 0.2 s, so at 0.5 s even a note without
    // delay is in the air, and at 1.05 s the latest has landed.
    Seconds(0.5);
    EXPECT_EQ(Flying<game::UsedMoney>(), 10) << "still on the way";
    Seconds(0.55);
    EXPECT_EQ(Flying<game::UsedMoney>(), 0) << "every note lands within 0.2 + 0.8 s";
    // The pointers stay usable after the landing because the notes are only deactivated.
    for (auto* n : notes) {
        EXPECT_FALSE(n->gameObject().ActiveSelf());
        EXPECT_LT(glm::length(n->transform().Position() - engine::Vec3(4, 0, 9)), 1e-3f);
    }
    // The next payment takes the waiting notes again instead of making new ones.
    game::UsedMoneySpawn::SpawnMoney(1234, &target->transform());
    // Inactive notes are counted too. Without reuse there would be 20 by now; the limit of 12
    // leaves a little slack over the 10 needed.
    auto second = All<game::UsedMoney>(true);
    EXPECT_LE(second.size(), 12u);
}

TEST_F(SpentMoneyTest, ThirtyDiamondsFlyAtOnce) {
    game::UsedDiamondSpawn::SpawnMoney(30, &target->transform());
    EXPECT_EQ(Flying<game::UsedDiamond>(), 30);
    EXPECT_EQ(Texts(), std::vector<std::string>{"-30"});
    Seconds(0.4);
    for (auto* d : All<game::UsedDiamond>()) {
        EXPECT_LT(d->transform().Position().y, 20.0f) << "no start delay: every diamond is on its way";
    }
    // At 0.85 s all have landed, which holds only because diamonds start without the notes' delay.
    Seconds(0.45);
    EXPECT_EQ(Flying<game::UsedDiamond>(), 0);
}

TEST_F(SpentMoneyTest, HugePaymentsFlyAFewObjectsAndBadInputIsSkipped) {
    // Close to the largest int, about 2.147 billion. The number of notes must stay under a fixed
    // bound however large the amount is.
    game::UsedMoneySpawn::SpawnMoney(2000000000, &target->transform());
    EXPECT_LE(Flying<game::UsedMoney>(), game::MaxTopNotes + 36);
    game::UsedDiamondSpawn::SpawnMoney(100000, &target->transform());
    EXPECT_EQ(Flying<game::UsedDiamond>(), game::UsedDiamondSpawn::MaxFlyingDiamonds);
    // Taken while the huge payment is still in flight, so a skipped call must leave exactly this
    // count.
    const int before = Flying<game::UsedMoney>();
    game::UsedMoneySpawn::SpawnMoney(-10, &target->transform());
    game::UsedMoneySpawn::SpawnMoney(10, nullptr);
    game::UsedDiamondSpawn::SpawnMoney(5, nullptr);
    EXPECT_EQ(Flying<game::UsedMoney>(), before);
    Seconds(1.1);
    EXPECT_EQ(Flying<game::UsedMoney>() + Flying<game::UsedDiamond>(), 0);
}

}  // namespace
