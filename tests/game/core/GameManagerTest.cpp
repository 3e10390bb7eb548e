/*
 * Takes GameManager through launches, frames, key presses and purchases, and checks the balances,
 * events, tasks and counters that come out. Tests that need known balances start from ManagerWith,
 * which fills the store, wakes a manager with listeners attached and then forgets the events of
 * waking. A balance exists twice, live in the manager and stored in Prefs, and the two may differ
 * while a delayed addition is under way. Relaunch plays the part of closing and reopening the game
 * on a given date, after which the manager is fetched or made anew while the store carries over.
 */
#include "game/core/GameManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "engine/input/Input.h"
#include "engine/render/DevOverlay.h"
#include "game/config/ConfigManager.h"
#include "game/core/GameData.h"
#include "game/core/LoadingScene.h"
#include "game/platform/AdService.h"
#include "game/platform/AnalyticsSink.h"
#include "game/platform/PlatformServices.h"
#include "game/platform/PublisherSdk.h"
#include "game/platform/PurchaseService.h"
#include "game/platform/UBridge.h"
#include "game/platform/desktop/DesktopAdService.h"
#include "game/platform/desktop/DesktopPurchaseStore.h"
#include "tests/game/core/GameDataFixture.h"

namespace {

using engine::Prefs;
using game::GameData;
using game::GameManager;

// Keeps coin and diamond events as lists of their smooth flags, so one comparison checks how many
// were raised, of which kind and in what order.
class GameManagerTest : public testsupport::GameDataFixture {
  protected:
    /// Makes the manager on an object that wakes only after the listeners are attached.
    GameManager* CreateManagerListening() {
        engine::GameObject* go = runtime->CreateObject("GameManager");
        // An inactive object keeps the component from waking when it is added, which leaves time
        // to connect the listeners.
        go->SetActive(false);
        GameManager* manager = go->AddComponent<GameManager>();
        coinListener = manager->OnCoinChange.Connect([this](bool smooth) { coinEvents.push_back(smooth); });
        diamondListener =
            manager->OnDiamondChange.Connect([this](bool smooth) { diamondEvents.push_back(smooth); });
        // The manager wakes here. On a first run this raises the coin event for the gift, which
        // the first-run test expects to find as a single false.
        go->SetActive(true);
        return manager;
    }
    /// A manager whose first-run gift is already behind it, holding `coins` and `diamonds`.
    GameManager* ManagerWith(int coins, int diamonds = 0) {
        // The store must be filled before the manager wakes and loads it. Without the
        // FirstTimeLoad mark the launch would count as the first and the gift would spoil the
        // balance asked for.
        Prefs::SetInt("FirstTimeLoad", 1);
        Prefs::SetInt("coin", coins);
        Prefs::SetInt("diamond", diamonds);
        GameManager* manager = CreateManagerListening();
        // Drops what was raised while waking, so that a test sees only the events it causes
        // itself.
        coinEvents.clear();
        diamondEvents.clear();
        return manager;
    }

    engine::Connection coinListener;
    engine::Connection diamondListener;
    std::vector<bool> coinEvents;
    std::vector<bool> diamondEvents;
};

TEST_F(GameManagerTest, FirstRunGivesOneHundredCoinsOnce) {
    GameManager* manager = CreateManagerListening();
    EXPECT_EQ(manager->GetCurrentCoin(), 100);
    EXPECT_EQ(Prefs::GetInt("coin"), 100);
    EXPECT_TRUE(Prefs::HasKey("FirstTimeLoad"));
    EXPECT_EQ(coinEvents, std::vector<bool>{false});

    // Spending 30 makes a second gift visible: the next launch must show 70, the rest of the first
    // 100, and nothing added to it.
    manager->UseCoin(30);
    Relaunch(engine::Date{2026, 3, 14});
    GameManager* again = GameManager::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetCurrentCoin(), 70);
    EXPECT_EQ(Prefs::GetInt("coin"), 70);
}

// A spend goes through when it is at least 0 and at most the balance. Coins and diamonds follow
// the same rule, so each row gives both the same balance and the same amount. Spending 0 counts as
// a success, with its events and a task of 0, while -5 is refused and must not turn into a gain.
TEST_F(GameManagerTest, SpendingRules) {
    struct Case {
        const char* what;
        int balance;
        int spend;
        bool spent;
        int left;
    };
    const Case cases[] = {
        {"one short", 49, 50, false, 49},         {"exactly enough", 50, 50, true, 0},
        {"more than enough", 80, 50, true, 30},   {"nothing", 10, 0, true, 10},
        {"a negative amount", 10, -5, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store is emptied before the relaunch and filled after it, so no balance or mark from
        // the last row gets into this one.
        store->DeleteAll();
        tasks.clear();
        Relaunch(engine::Date{2026, 3, 14});
        GameManager* manager = ManagerWith(c.balance, c.balance);
        // Cleared again after the manager woke, because the check below expects exactly one task,
        // the one from spending.
        tasks.clear();

        EXPECT_EQ(manager->UseCoin(c.spend), c.spent);
        EXPECT_EQ(manager->GetCurrentCoin(), c.left);
        EXPECT_EQ(Prefs::GetInt("coin"), c.left);
        EXPECT_EQ(manager->UseDiamond(c.spend), c.spent);
        EXPECT_EQ(manager->GetCurrentDiamond(), c.left);
        EXPECT_EQ(Prefs::GetInt("diamond"), c.left);
        if (c.spent) {
            EXPECT_EQ(coinEvents, std::vector<bool>{false});
            EXPECT_EQ(diamondEvents, std::vector<bool>{false});
            // Only coins count towards the spending tasks.
            ASSERT_EQ(tasks.size(), 1u);
            EXPECT_EQ(tasks[0], std::make_pair(std::string("CostMoney"), c.spend));
        } else {
            EXPECT_TRUE(coinEvents.empty());
            EXPECT_TRUE(diamondEvents.empty());
            EXPECT_TRUE(tasks.empty());
        }
    }
}

TEST_F(GameManagerTest, AddingRaisesTheEventWithTheSmoothFlagAndNeverLeavesTheRange) {
    GameManager* manager = ManagerWith(10, 0);
    manager->AddCoin(5, true);
    // A negative addition is accepted and lowers the balance: 10 + 5 - 3 = 12. It raises its event
    // like any other.
    manager->AddCoin(-3, false);
    EXPECT_EQ(manager->GetCurrentCoin(), 12);
    EXPECT_EQ((std::vector<bool>{true, false}), coinEvents);

    // The balance stops at 0, where 12 - 100 would have given -88.
    manager->AddCoin(-100, false);
    EXPECT_EQ(manager->GetCurrentCoin(), 0);
    // From 0 the first addition gives 2147483000. The next 1000 would pass the largest int by 353,
    // so the balance stops at 2147483647 and does not wrap round to a negative number.
    manager->AddCoin(2147483000, false);
    manager->AddCoin(1000, false);
    EXPECT_EQ(manager->GetCurrentCoin(), 2147483647);
    EXPECT_EQ(Prefs::GetInt("coin"), 2147483647);

    // Refreshing raises the event with the flag given although nothing was added. The diamond list
    // holds just this one entry, since the test never adds diamonds.
    manager->RefreshCoin(true);
    manager->RefreshDiamond(false);
    EXPECT_EQ(coinEvents.back(), true);
    EXPECT_EQ(diamondEvents, std::vector<bool>{false});
}

TEST_F(GameManagerTest, FirstDiamondsShowTheCounterAndMarkItOnce) {
    GameManager* manager = ManagerWith(0, 0);
    // With no diamonds and no mark stored the counter stays hidden; the first addition below
    // changes both.
    EXPECT_FALSE(manager->IsNeedShowDiamond());
    manager->AddDiamond(3, true);
    EXPECT_TRUE(manager->IsNeedShowDiamond());
    EXPECT_EQ(Prefs::GetInt("diamond-show"), 1);
    EXPECT_EQ(Prefs::GetInt("diamond"), 3);
    EXPECT_EQ(diamondEvents, std::vector<bool>{true});

    // A later addition does not write the mark again.
    Prefs::SetInt("diamond-show", 7);
    // The 7 was planted to catch a second write, which would put the mark back to 1.
    manager->AddDiamond(1, false);
    EXPECT_EQ(Prefs::GetInt("diamond-show"), 7);
}

// The balance the game shows and spends from waits for the flight; the stored one does not, so that a quit
// in between loses nothing.
TEST_F(GameManagerTest, DelayedAdditionsAreStoredAtOnceAndArriveSmoothAfterTheDelay) {
    // Both balances start at 0, so whatever shows up later can only have come from the two delayed
    // additions.
    GameManager* manager = ManagerWith(0, 0);
    manager->AddCoinDelaySmooth(40, 0.5f);
    manager->AddDiamondDelaySmooth(2, 0.5f);
    EXPECT_EQ(Prefs::GetInt("coin"), 40);
    EXPECT_EQ(Prefs::GetInt("diamond"), 2);
    EXPECT_EQ(Prefs::GetInt("diamond-show"), 1) << "a restart must show the diamonds";
    Frames(20);  // 0.33 s
    EXPECT_EQ(manager->GetCurrentCoin(), 0);
    EXPECT_EQ(manager->GetCurrentDiamond(), 0);
    EXPECT_TRUE(coinEvents.empty());
    EXPECT_FALSE(manager->UseCoin(10)) << "coins still in flight cannot be spent";
    // Forty frames have now run, about 0.67 s, which is past the delay of 0.5 s.
    Frames(20);
    EXPECT_EQ(manager->GetCurrentCoin(), 40);
    EXPECT_EQ(manager->GetCurrentDiamond(), 2);
    // Still 40 and not 80: the amount was stored when the flight began, so its arrival may raise
    // only the live balance.
    EXPECT_EQ(Prefs::GetInt("coin"), 40);
    EXPECT_EQ(Prefs::GetInt("diamond"), 2);
    EXPECT_EQ(coinEvents, std::vector<bool>{true});
    EXPECT_EQ(diamondEvents, std::vector<bool>{true});

    // Spending and earning while notes fly keep them in the stored balance.
    manager->AddCoinDelaySmooth(25, 0.5f);
    ASSERT_TRUE(manager->UseCoin(30));
    // The stored balance is the live one plus what is in flight. Live is 40 - 30 = 10 and 25 are
    // flying, which makes 35. The 5 added next bring live to 15 and stored to 40, and the landing
    // brings live to 40 as well.
    EXPECT_EQ(Prefs::GetInt("coin"), 35);
    manager->AddCoin(5, false);
    EXPECT_EQ(Prefs::GetInt("coin"), 40);
    Frames(40);
    EXPECT_EQ(manager->GetCurrentCoin(), 40);
    EXPECT_EQ(Prefs::GetInt("coin"), 40);

    // The manager going (the game closing) with a note in flight: the delayed call dies with it, the coins
    // are stored already and the next launch has them.
    manager->AddCoinDelaySmooth(40, 0.5f);
    // Live is 40 and another 40 are in flight, so 80 are stored. The pointer is not used after
    // this; the manager asked at the end is the one of the next launch.
    runtime->Destroy(&manager->gameObject());
    // Sixty frames are about one second, long enough for the delayed call to land if it had
    // outlived the manager.
    Frames(60);
    EXPECT_EQ(Prefs::GetInt("coin"), 80);
    Relaunch(engine::Date{2026, 3, 14});
    EXPECT_EQ(GameManager::Instance()->GetCurrentCoin(), 80);
}

// Each date has a key of its own that counts its launches, and PLAY_DAY goes up only when a date
// is played for the first time. A second launch on 14 March therefore gives 2 launches but still 1
// day.
TEST_F(GameManagerTest, LaunchesAndDaysAreCountedFromTheCalendar) {
    GameManager* first = GameManager::Instance();
    EXPECT_EQ(first->GetTodayPlayCount(), 1);
    EXPECT_EQ(first->GetGamePlayDay(), 1);
    EXPECT_EQ(Prefs::GetInt("2026-03-14"), 1);
    EXPECT_EQ(Prefs::GetInt("PLAY_DAY"), 1);

    Relaunch(engine::Date{2026, 3, 14});
    GameManager* second = GameManager::Instance();
    EXPECT_EQ(second->GetTodayPlayCount(), 2);
    EXPECT_EQ(second->GetGamePlayDay(), 1);
    EXPECT_EQ(Prefs::GetInt("2026-03-14"), 2);
    EXPECT_EQ(Prefs::GetInt("PLAY_DAY"), 1);

    // A new date starts its own count at 1 and adds a day, while the count of the 14th stays at 2.
    Relaunch(engine::Date{2026, 3, 15});
    GameManager* third = GameManager::Instance();
    EXPECT_EQ(third->GetTodayPlayCount(), 1);
    EXPECT_EQ(third->GetGamePlayDay(), 2);
    EXPECT_EQ(Prefs::GetInt("2026-03-15"), 1);
    EXPECT_EQ(Prefs::GetInt("2026-03-14"), 2);
    EXPECT_EQ(Prefs::GetInt("PLAY_DAY"), 2);

    // Going back to a day already played counts the launch but no new day.
    Relaunch(engine::Date{2026, 3, 14});
    GameManager* fourth = GameManager::Instance();
    // The 14th already had 2 launches, so this is its third, and the total stays at 2 days because
    // the date is known.
    EXPECT_EQ(fourth->GetTodayPlayCount(), 3);
    EXPECT_EQ(fourth->GetGamePlayDay(), 2);
}

TEST_F(GameManagerTest, PlayTimeCountsOneSecondPerFrameAtMost) {
    // Lets the step of 2.5 s reach the manager whole; a lower limit would shorten it and leave
    // nothing to carry over.
    runtime->clock().SetMaximumDeltaTime(10.0f);
    GameManager* manager = ManagerWith(0, 0);
    Prefs::SetInt("GamePlayTime", 0);

    // One frame counts at most one second and keeps the rest. Of 2.5 s, 1 is counted and 1.5 are
    // left. The next frame counts another and leaves about 0.52, the one after only brings that to
    // 0.53, and thirty more frames add 0.5, which passes 1 and gives the third second.
    runtime->Step(2.5);
    EXPECT_EQ(manager->GetGamePlayTime(), 1);
    EXPECT_EQ(manager->GetThisSessionTime(), 1);
    EXPECT_EQ(Prefs::GetInt("GamePlayTime"), 1);
    // The moment of the last play is stored as text holding the clock's ticks, and the getter must
    // agree with it.
    EXPECT_EQ(Prefs::GetString("LAST_PLAY_TIME"), std::to_string(runtime->clock().NowTicks()));
    EXPECT_EQ(manager->GetLastPlayTime(), runtime->clock().NowTicks());

    Frames(1);
    EXPECT_EQ(manager->GetGamePlayTime(), 2);
    Frames(1);
    EXPECT_EQ(manager->GetGamePlayTime(), 2);  // 0.53 s left over
    Frames(30);
    EXPECT_EQ(manager->GetGamePlayTime(), 3);

    Relaunch(engine::Date{2026, 3, 14});
    GameManager* next = GameManager::Instance();
    EXPECT_EQ(next->GetGamePlayTime(), 3);
    // The total carries over from the store, while the time of this session begins again at 0.
    EXPECT_EQ(next->GetThisSessionTime(), 0);
}

// Presses `key` for one frame, as the window or the console's `key` does.
void PressKeyForAFrame(engine::Runtime& rt, const char* key) {
    // A frame runs between press and release, so that code looking at the keys once a frame gets
    // to see the press. The second frame leaves the key up for whatever the test does next.
    engine::Input::FeedKey(key, true);
    rt.StepFrames(1);
    engine::Input::FeedKey(key, false);
    rt.StepFrames(1);
}

// F5 reloads only when the developer overlay is shown and neither an advert nor a purchase is
// open. Each of the three refusing rows breaks just one of these conditions, so a failure points
// at the rule that was lost.
TEST_F(GameManagerTest, TheReloadKeyIsTheDevelopersAndWaitsForNoAdvertOrPurchase) {
    enum class Open { Nothing, Advert, PurchaseDialog };
    struct Case {
        const char* what;
        bool overlay;
        Open open;
        bool reloads;
    };
    const Case cases[] = {
        {"a player's F5", false, Open::Nothing, false},
        {"with the developer overlay", true, Open::Nothing, true},
        {"under an advert", true, Open::Advert, false},
        {"under a purchase dialog", true, Open::PurchaseDialog, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Relaunch(engine::Date{2026, 3, 14});
        ManagerWith(0);
        runtime->StepFrames(40);  // the publisher SDK is ready, the catalogue loaded
        ASSERT_EQ(engine::DevOverlay::SetShown(c.overlay), engine::DevOverlay::Available());
        if (c.open == Open::Advert) {
            // The advert gets one frame to come up, whereas a purchase is expected to be open as
            // soon as Buy returns. The assert ends the test if no advert showed, as F5 would then
            // reload and the last check would point at the wrong cause.
            game::PlatformServices::Ads().ShowInterstitial("Interstitial");
            runtime->StepFrames(1);
            ASSERT_TRUE(game::PlatformServices::Ads().IsShowing());
        }
        if (c.open == Open::PurchaseDialog) {
            // No callback is given, because the row needs only an open purchase and not its
            // outcome.
            game::PlatformServices::Purchases().Buy("com.kavro.gearhollow.noads", nullptr);
            ASSERT_TRUE(game::PlatformServices::Purchases().IsBuying());
        }
        PressKeyForAFrame(*runtime, "F5");
        EXPECT_EQ(game::LoadingScene::Loading(), c.reloads);
        // Whether or not it reloads, F5 must not close the game.
        EXPECT_FALSE(runtime->QuitRequested());
    }
}

TEST_F(GameManagerTest, TheBackKeyClosesTheGame) {
    ManagerWith(0);
    Frames(1);
    // Checked after a frame without keys, so that the quit found below can be put down to Escape.
    EXPECT_FALSE(runtime->QuitRequested());
    PressKeyForAFrame(*runtime, "Escape");
    EXPECT_TRUE(runtime->QuitRequested());
    EXPECT_TRUE(engine::Log::Contains("UBridge QuitApp: the game closes"));
}

// With no StageLevel stored the level is 1, and two rises from there store 3.
TEST_F(GameManagerTest, StageLevelStartsAtOneAndRises) {
    GameManager* manager = ManagerWith(0, 0);
    EXPECT_EQ(manager->GetCurrentStageLevel(), 1);
    manager->AddStageLevel();
    manager->AddStageLevel();
    EXPECT_EQ(manager->GetCurrentStageLevel(), 3);
    EXPECT_EQ(Prefs::GetInt("StageLevel"), 3);
}

TEST_F(GameManagerTest, CoinTextHasGroupSeparators) {
    // The last row is the hard one: INT64_MIN has no positive counterpart in int64_t, so negating
    // it before grouping the digits would overflow. The rows 999 and 1000 stand on either side of
    // the first separator, and -1000 shows that the sign takes no place in a group.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {-1000, "-1,000"},
        {2147483647, "2,147,483,647"},
        {INT64_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const auto& [coin, text] : cases)
        EXPECT_EQ(GameManager::GetShowCoin(coin), text) << coin;
    GameManager* manager = ManagerWith(45678);
    EXPECT_EQ(manager->GetShowCurrentCoin(), "45,678");
}

TEST_F(GameManagerTest, RemovingAdvertsIsStoredAndAnnounced) {
    GameManager* manager = ManagerWith(0);
    int removed = 0;
    engine::Connection c = manager->OnRemoveAdEvent.Connect([&] { ++removed; });
    EXPECT_FALSE(manager->IsRemoveAds());

    // The flags are, in order, the money purchase, the truck purchase and the removal of adverts,
    // as the purchase tests further down use them.
    manager->OnIapStatusChanged(false, false, true);
    EXPECT_TRUE(manager->IsRemoveAds());
    EXPECT_EQ(Prefs::GetInt("RemoveAds"), 1);
    EXPECT_EQ(removed, 1);

    // The same status can arrive again. It must not be announced a second time, so the count stays
    // at 1.
    manager->OnIapStatusChanged(false, false, true);
    EXPECT_EQ(removed, 1);

    Relaunch(engine::Date{2026, 3, 14});
    EXPECT_TRUE(GameManager::Instance()->IsRemoveAds());
}

// A store whose no-adverts state and restores the test sets.
class FakePurchases : public game::PurchaseService {
  public:
    // Answers with a failure before returning, so a caller gets its callback while still inside
    // Buy.
    void Buy(const std::string& productId, BuyCallback done) override { done(productId, false, "test"); }
    std::vector<std::string> PurchasedProductIds() const override { return {}; }
    bool IsBuying() const override { return false; }
    void RestorePurchases() override { ++restores; }
    bool IsNoAds() const override { return noAds; }
    bool IsCatalogueReady() const override { return true; }
    std::optional<std::string> LocalizedPrice(const std::string&) const override { return std::nullopt; }
    std::optional<std::string> LocalizedTitle(const std::string&) const override { return std::nullopt; }

    // Passes on to the inherited FinishLaunchRestore, so that a test decides when the launch
    // restore ends and with what result.
    void EndLaunchRestore(bool succeeded) { FinishLaunchRestore(succeeded); }

    // Read afresh by each IsNoAds call, so a test can change the service's answer while a manager
    // is running.
    bool noAds = false;
    int restores = 0;
};

TEST_F(GameManagerTest, ThePublishersNoAdvertsStateCountsAndARestoreMakesItOurs) {
    game::PlatformServices::Services services;
    auto owned = std::make_unique<FakePurchases>();
    // The plain pointer is taken before the ownership moves into the services, because the test
    // goes on steering the fake after that. It stays good only as long as those services stay
    // installed.
    FakePurchases* purchases = owned.get();
    services.purchases = std::move(owned);
    game::PlatformServices::Install(std::move(services));

    GameManager* manager = ManagerWith(0);
    int removed = 0;
    engine::Connection c = manager->OnRemoveAdEvent.Connect([&] { ++removed; });
    EXPECT_FALSE(manager->IsRemoveAds());
    // The service's word is enough for the answer to be yes, but it is not copied to the store, so
    // no key may appear yet.
    purchases->noAds = true;
    EXPECT_TRUE(manager->IsRemoveAds());
    EXPECT_FALSE(Prefs::HasKey("RemoveAds"));

    // RestoreIap only hands the request on. The outcome comes back through restoreFinished, which
    // the test raises by hand.
    manager->RestoreIap();
    EXPECT_EQ(purchases->restores, 1);
    // A failed restore must change nothing, even though the service already reports no adverts.
    // Only the successful one below stores the key and announces it.
    purchases->restoreFinished.Raise(false);
    EXPECT_EQ(removed, 0);
    purchases->restoreFinished.Raise(true);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(Prefs::GetInt("RemoveAds"), 1);

    // Stored here, it holds whatever the service says later.
    purchases->noAds = false;
    EXPECT_TRUE(manager->IsRemoveAds());
}

TEST_F(GameManagerTest, ALaunchRestoreThatEndedBeforeTheManagerStillMakesNoAdvertsOurs) {
    game::PlatformServices::Services services;
    auto owned = std::make_unique<FakePurchases>();
    FakePurchases* purchases = owned.get();
    services.purchases = std::move(owned);
    game::PlatformServices::Install(std::move(services));
    purchases->noAds = true;
    // No manager is listening when this restore ends, so one made later cannot count on hearing
    // the event. It has to find out on waking that the restore is over, and store the key then.
    purchases->EndLaunchRestore(true);  // at launch, before the game scene

    ManagerWith(0);
    EXPECT_EQ(Prefs::GetInt("RemoveAds"), 1);
}

// BuyNoAdsIap raises a request that carries the product's id and leaves the buying to whoever
// listens. The exact list shows that it asks once.
TEST_F(GameManagerTest, BuyingNoAdsAsksForTheProduct) {
    GameManager* manager = ManagerWith(0);
    std::vector<std::string> asked;
    engine::Connection c =
        manager->OnBuyProductRequest.Connect([&](const std::string& id) { asked.push_back(id); });
    manager->BuyNoAdsIap();
    EXPECT_EQ(asked, std::vector<std::string>{"com.kavro.gearhollow.noads"});
    EXPECT_TRUE(manager->CanIap());
}

// Gives the purchase tests a junkyard table of three rows, so that each reward can be worked out
// from known numbers.
class GameManagerPurchaseTest : public GameManagerTest {
  protected:
    void SetUp() override {
        GameManagerTest::SetUp();
        // Junkyard levels 1 to 3 only, with the base coin values 100, 150 and 200.
        game::ConfigManager::SetTextSource([](const std::string& name) -> std::optional<std::string> {
            // JunkYardTemplate is the one table with text here; every other name gets no text at
            // all.
            if (name != "JunkYardTemplate") return std::nullopt;
            // Rows are parted by "%-%" and fields by "%^%". The first field is the level and the
            // fourth the coin value, so level 2 is worth 150.
            return std::string(
                "1%^%2%^%10%^%100%^%5%^%60%-%2%^%3%^%9%^%150%^%5%^%60%-%3%^%4%^%8%^%200%^%4%^%60");
        });
        // Comes after the new source is set, so that tables are read from it and not kept from
        // before.
        game::ConfigManager::Reset();
    }
};

// The reward is the coin value of the junkyard's level times a count of trucks. The count is twice
// the truck shop's level, or 16 once the truck is bought, whatever the shop's level. That gives
// 200 * 8 = 1600, 100 * 2 = 200 and 150 * 16 = 2400.
TEST_F(GameManagerPurchaseTest, MoneyPurchasePaysOncePerInstall) {
    struct Case {
        const char* what;
        int junkLevel;
        int truckShopLevel;
        bool truckBought;
        int reward;
    };
    const Case cases[] = {
        {"junkyard 3, truck shop 4", 3, 4, false, 200 * 8},
        {"junkyard 1, truck shop never upgraded", 1, 1, false, 100 * 2},
        {"truck bought", 2, 4, true, 150 * 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store->DeleteAll();
        Relaunch(engine::Date{2026, 3, 14});
        // Set after the store was emptied and the game relaunched. Levels only rise, so the
        // junkyard's 3 from the first row would otherwise block the 1 of the second.
        GameData::SetBuildingLevelData("JunkYard1", c.junkLevel);
        GameData::SetBuildingLevelData("TruckShop1", c.truckShopLevel);
        GameManager* manager = ManagerWith(50);
        engine::Log::ClearCapture();

        manager->OnIapStatusChanged(true, c.truckBought, false);
        EXPECT_EQ(manager->GetCurrentCoin(), 50 + c.reward);
        EXPECT_EQ(coinEvents, std::vector<bool>{true});
        EXPECT_EQ(Prefs::GetInt("Iap_Money_Get"), 1);
        const int count = c.truckBought ? 16 : 2 * c.truckShopLevel;
        EXPECT_TRUE(engine::Log::Contains("IAP_MONEY_GET:" + std::to_string(c.reward) + "truckStorageCount:" +
                                          std::to_string(count) + "junkLevel" + std::to_string(c.junkLevel)));

        // The purchase is reported twice more, once in the same run and once after a relaunch on
        // the next day. Neither may pay again, so the balance stays at 50 plus one reward.
        manager->OnIapStatusChanged(true, c.truckBought, false);
        Relaunch(engine::Date{2026, 3, 15});
        GameManager* next = GameManager::Instance();
        next->OnIapStatusChanged(true, c.truckBought, false);
        EXPECT_EQ(next->GetCurrentCoin(), 50 + c.reward);
    }
}

TEST_F(GameManagerPurchaseTest, MoneyPurchaseWaitsWhileTheJunkyardLevelHasNoRow) {
    // The table ends at level 3, so level 4 has no coin value to pay by.
    GameData::SetBuildingLevelData("JunkYard1", 4);
    GameManager* manager = ManagerWith(50);
    manager->OnIapStatusChanged(true, false, false);
    EXPECT_EQ(manager->GetCurrentCoin(), 50);
    // The paid mark must stay away when nothing was paid, or the coins would be lost for good once
    // a row can be found.
    EXPECT_FALSE(Prefs::HasKey("Iap_Money_Get"));
    EXPECT_TRUE(engine::Log::Contains("IAP_MONEY_GET: no JunkYardTemplate row"));

    // Levels only rise in play: the store is put back under the game.
    Prefs::SetInt("JunkYard1_level", 3);
    GameData::ClearCache();
    // The same report now finds the row for level 3. The truck shop is still at level 1, so the
    // count is 2 and the balance becomes 50 + 400 = 450.
    manager->OnIapStatusChanged(true, false, false);
    EXPECT_EQ(manager->GetCurrentCoin(), 50 + 200 * 2);
}

// When one report carries both purchases, only the money is dealt with. The adverts go with a
// later report that no longer has the money flag.
TEST_F(GameManagerPurchaseTest, MoneyPurchaseTakesPrecedenceOverRemovedAdverts) {
    GameManager* manager = ManagerWith(0);
    manager->OnIapStatusChanged(true, false, true);
    EXPECT_FALSE(manager->IsRemoveAds());
    manager->OnIapStatusChanged(false, false, true);
    EXPECT_TRUE(manager->IsRemoveAds());
}

TEST_F(GameManagerTest, BadStoredNumbersAreRepairedWhereTheyAreRead) {
    struct Case {
        const char* what;
        // A plain function pointer will do, since the lambdas in the table capture nothing.
        void (*store)();
        int coins;
        int stage;
        int64_t lastPlayTime;
    };
    // Text is used if it reads as a number, so "250" gives 250 and "lots" gives 0. A float is
    // rounded and not cut off: 12.6 becomes 13. A negative balance becomes 0, a stage level of 0
    // becomes 1, and a last play time that is negative or unreadable becomes 0.
    const Case cases[] = {
        {"negative balance", [] { Prefs::SetInt("coin", -50); }, 0, 1, 0},
        {"balance as text", [] { Prefs::SetString("coin", "250"); }, 250, 1, 0},
        {"balance as garbage text", [] { Prefs::SetString("coin", "lots"); }, 0, 1, 0},
        {"balance as a float", [] { Prefs::SetFloat("coin", 12.6f); }, 13, 1, 0},
        {"stage level 0", [] { Prefs::SetInt("StageLevel", 0); }, 0, 1, 0},
        {"unreadable last play time", [] { Prefs::SetString("LAST_PLAY_TIME", "yesterday"); }, 0, 1, 0},
        {"negative last play time", [] { Prefs::SetString("LAST_PLAY_TIME", "-5"); }, 0, 1, 0},
        {"good last play time", [] { Prefs::SetString("LAST_PLAY_TIME", "638000000000000000"); }, 0, 1,
         638000000000000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store->DeleteAll();
        Relaunch(engine::Date{2026, 3, 14});
        // Without this mark the launch would count as a first run, and its gift would hide the
        // repaired balance.
        Prefs::SetInt("FirstTimeLoad", 1);
        // The bad value is planted before the manager is asked for, so that the manager meets it
        // while loading.
        c.store();
        engine::Log::ClearCapture();
        GameManager* manager = GameManager::Instance();
        EXPECT_EQ(manager->GetCurrentCoin(), c.coins);
        EXPECT_EQ(manager->GetCurrentStageLevel(), c.stage);
        EXPECT_EQ(manager->GetLastPlayTime(), c.lastPlayTime);
        // Each row but the last expects a last play time of 0, and each of those must leave a line
        // in the log, even "250", which is usable. The last row is not checked for silence.
        if (c.lastPlayTime == 0) {
            EXPECT_FALSE(engine::Log::Captured().empty());
        }
    }
}

}  // namespace
