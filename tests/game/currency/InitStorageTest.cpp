// The starting money pile: what a new site lays out, what each collected pickup stores, a restart with the
// preference file reopened laying out only what is left, or nothing at all once the pile is empty, and a
// kill while the collected coins are still flying to the counter.

#include "game/junkyard/InitStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "engine/data/PrefStore.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "game/core/GameData.h"
#include "game/core/PrefKeys.h"
#include "game/currency/Money.h"
#include "game/tasks/ShowPointControl.h"
#include "tests/game/currency/CurrencyFixture.h"
#include "tests/game/platform/PlatformFixture.h"

namespace {

class InitStorageTest : public currencytest::CurrencyFixture {
  protected:
    void SetUp() override {
        CurrencyFixture::SetUp();
        OpenStore();
        Listen();
    }
    void TearDown() override {
        statusListener.Disconnect();
        learningListener.Disconnect();
        CurrencyFixture::TearDown();
    }
    void OpenStore() {
        store.reset();
        store = engine::PrefStore::Open((dir.path() / "prefs.sqlite3").string());
        engine::Prefs::SetStore(store.get());
    }
    void Listen() {
        statusListener = game::GameData::OnBuildingStatusChange.Connect([this] { ++statusChanges; });
        learningListener = game::ShowPointControl::OnLearningEventFinish.Connect(
            [this](game::LearningType t) { finished.push_back(t); });
    }
    /// Quits the game (saving) and starts it again on the same preference file.
    void Restart() {
        ASSERT_TRUE(engine::Prefs::Save());
        Relaunch(engine::Date{2026, 3, 15});
        OpenStore();
        physics = engine::PhysicsSystem::ForCurrentRuntime();
        gm = game::GameManager::Instance();
    }
    /// A pile of `total` coins, woken with its fields set, as a scene places it.
    game::InitStorage* MakePile(int total) {
        engine::GameObject* go = runtime->CreateObject("InitStorage");
        go->SetActive(false);
        go->transform().SetPosition({3, 0, 3});
        auto* pile = go->AddComponent<game::InitStorage>();
        pile->totalMoney = total;
        go->SetActive(true);
        return pile;
    }
    std::vector<int> LaidOut() {
        std::vector<int> values;
        for (game::Money* m : All<game::Money>())
            values.push_back(m->money);
        std::sort(values.rbegin(), values.rend());
        return values;
    }
    game::Money* PickupWorth(int value) {
        for (game::Money* m : All<game::Money>()) {
            if (m->money == value && !m->IsCollected()) return m;
        }
        return nullptr;
    }

    testsupport::ScratchDir dir;
    engine::Connection statusListener, learningListener;
    int statusChanges = 0;
    std::vector<game::LearningType> finished;
};

TEST_F(InitStorageTest, ARestartLaysOutOnlyWhatIsLeft) {
    game::InitStorage* pile = MakePile(2345);
    Frames(1);
    EXPECT_EQ(pile->leftMoney, 2345);
    EXPECT_EQ(LaidOut(), (std::vector<int>{1000, 1000, 100, 100, 100, 10, 10, 10, 10, 1, 1, 1, 1, 1}));
    EXPECT_EQ(pile->GetCurrentCount(), 14);
    EXPECT_FALSE(engine::Prefs::HasKey(game::PrefKeys::InitMoney))
        << "nothing stored before the first pickup";

    PickupWorth(1000)->Collect();
    PickupWorth(100)->Collect();
    EXPECT_EQ(pile->leftMoney, 1245);
    EXPECT_EQ(engine::Prefs::GetInt(game::PrefKeys::InitMoney), 1245);
    EXPECT_EQ(pile->GetCurrentCount(), 12);
    EXPECT_EQ(statusChanges, 2);
    EXPECT_EQ(finished, (std::vector<game::LearningType>{game::LearningType::CollectMoney,
                                                         game::LearningType::CollectMoney}));
    EXPECT_TRUE(pile->gameObject().ActiveSelf());
    Seconds(0.5);

    Restart();
    game::InitStorage* again = MakePile(2345);
    Frames(1);
    EXPECT_EQ(again->leftMoney, 1245);
    EXPECT_EQ(LaidOut(), (std::vector<int>{1000, 100, 100, 10, 10, 10, 10, 1, 1, 1, 1, 1}));
}

TEST_F(InitStorageTest, TheLastPickupHidesThePileForGood) {
    game::InitStorage* pile = MakePile(1010);
    Frames(1);
    ASSERT_EQ(LaidOut(), (std::vector<int>{1000, 10}));
    PickupWorth(10)->Collect();
    EXPECT_TRUE(pile->gameObject().ActiveSelf());
    PickupWorth(1000)->Collect();
    EXPECT_EQ(pile->leftMoney, 0);
    EXPECT_FALSE(pile->gameObject().ActiveSelf());
    EXPECT_EQ(engine::Prefs::GetInt(game::PrefKeys::InitMoney, -1), 0);
    Seconds(0.5);
    EXPECT_EQ(CoinsEarned(), 1010);

    Restart();
    game::InitStorage* again = MakePile(1010);
    Frames(2);
    EXPECT_FALSE(again->gameObject().ActiveSelf());
    EXPECT_TRUE(All<game::Money>(true).empty());
}

TEST_F(InitStorageTest, AHandEditedNegativeValueReadsAsAnEmptyPile) {
    engine::Prefs::SetInt(game::PrefKeys::InitMoney, -300);
    game::InitStorage* pile = MakePile(2000);
    Frames(1);
    EXPECT_FALSE(pile->gameObject().ActiveSelf());
    EXPECT_TRUE(All<game::Money>(true).empty());
}

// A kill between a pickup and the moment its coins reach the counter keeps only what the store committed at
// the end of the frame: the pile's record and the balance must move in that same commit.
TEST_F(InitStorageTest, AKillBeforeTheCoinsArriveLosesNone) {
    game::InitStorage* pile = MakePile(2000);
    Frames(1);
    ASSERT_EQ(LaidOut(), (std::vector<int>{1000, 1000}));
    const int shown = gm->GetCurrentCoin();

    PickupWorth(1000)->Collect();
    Frames(1);
    ASSERT_TRUE(store->Commit());  // the end of the frame
    EXPECT_EQ(gm->GetCurrentCoin(), shown) << "the counter still waits for the flying note";
    {
        // What a relaunch after the kill would open.
        auto reopened = engine::PrefStore::Open(store->Path());
        EXPECT_EQ(reopened->GetInt(game::PrefKeys::InitMoney, -1), 1000);
        EXPECT_EQ(reopened->GetInt(game::PrefKeys::Coin, -1), shown + 1000);
    }

    // The game freezes (time scale 0) with the second note in flight: still nothing lost.
    runtime->clock().SetTimeScale(0);
    PickupWorth(1000)->Collect();
    Seconds(2);
    ASSERT_TRUE(store->Commit());
    EXPECT_FALSE(pile->gameObject().ActiveSelf());
    {
        auto reopened = engine::PrefStore::Open(store->Path());
        EXPECT_EQ(reopened->GetInt(game::PrefKeys::InitMoney, -1), 0);
        EXPECT_EQ(reopened->GetInt(game::PrefKeys::Coin, -1), shown + 2000);
    }

    // Once the notes land the balance catches up, and nothing is counted twice.
    runtime->clock().SetTimeScale(1);
    Seconds(0.5);
    EXPECT_EQ(CoinsEarned(), 2000);
    EXPECT_EQ(engine::Prefs::GetInt(game::PrefKeys::Coin), shown + 2000);
}

TEST_F(InitStorageTest, AStoredValueOutsideThePileIsBroughtIntoIt) {
    struct Case {
        int stored;
        int left;
        bool logged;
    };
    const Case cases[] = {
        {INT_MAX, 2000, true}, {2001, 2000, true}, {2000, 2000, false},
        {1234, 1234, false},   {0, 0, false},      {-300, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::Log::ClearCapture();
        engine::Prefs::SetInt(game::PrefKeys::InitMoney, c.stored);
        game::InitStorage* pile = MakePile(2000);
        Frames(1);
        EXPECT_EQ(pile->leftMoney, c.left);
        int laidOut = 0;
        for (game::Money* m : All<game::Money>())
            laidOut += m->money;
        EXPECT_EQ(laidOut, c.left);
        EXPECT_EQ(engine::Log::Contains("Stored value of 'InitMoney'"), c.logged);
        for (game::Money* m : All<game::Money>(true))
            runtime->Destroy(&m->gameObject());
        runtime->Destroy(&pile->gameObject());
        Frames(1);
    }
}

TEST_F(InitStorageTest, ThePrefabIsTheTwoThousandCoinPile) {
    engine::GameObject* go = engine::Resources::Instantiate("Entities/Prefabs/Money/InitStorage");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->Name(), "InitStorage");
    auto* pile = go->GetComponent<game::InitStorage>();
    ASSERT_NE(pile, nullptr);
    Frames(1);
    EXPECT_EQ(pile->leftMoney, 2000);
    EXPECT_EQ(LaidOut(), (std::vector<int>{1000, 1000}));
}

}  // namespace
