/*
 * Runs the unlocking of buildings in a test runtime, from the price rows to the saved status. A
 * test sets rows, balance and stored values first and makes the buildings afterwards, because a
 * building picks its status from them as it wakes. Payment ticks, purchase announcements or
 * simulated time then move the status, and the checks compare it with the stored numbers, the
 * price texts, the visible parts and the unlock events. Shortages are counted by listeners in the
 * base fixture. The restart tests swap the store for a database file, so that a second run can
 * read what the first one saved.
 */
#include "game/buildings/BuildingLockStatus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/data/Prefs.h"
#include "engine/render/Camera.h"
#include "game/monetization/IapManager.h"
#include "game/tasks/ShowPointControl.h"
#include "game/vehicles/CameraControl.h"
#include "tests/game/buildings/BuildingsFixture.h"

namespace {

using buildingstest::Building;
using buildingstest::UnlockRow;
using engine::Prefs;
using game::BuildingNames;
using game::BuildingStatus;
using game::BuildingTypes;
using game::GameData;

// The product whose ownership opens VIP rows. The prefab test expects the same text in
// VipShopTrigger.iapKey, so a change here has to be made there too.
constexpr const char* ParkingProduct = "com.kavro.gearhollow.simple.parking";

// Adds shortage counters and payment helpers to the buildings fixture. The listeners capture this
// fixture, so their connections are kept beside the counters they write.
class BuildingLockStatusTest : public buildingstest::BuildingsFixture {
  protected:
    void SetUp() override {
        // The base set-up comes first because the next lines already connect to its Economy().
        BuildingsFixture::SetUp();
        notEnoughCoins = Economy().OnCoinNotEnough.Connect([this] { ++coinShortages; });
        notEnoughDiamonds = Economy().OnDiamondNotEnough.Connect([this] { ++diamondShortages; });
    }
    void TearDown() override {
        // Both calls reach state that lives outside the fixture object. A factory show switches
        // movement off while it runs, so a test that ends in the middle of one must give movement
        // back before the next test.
        game::CameraControl::Clear();
        GameData::Instance().Moveable();
        BuildingsFixture::TearDown();
    }

    /// A shop named "Sold<no>".
    Building Shop(int no = 1) { return Make(BuildingNames::Sold, BuildingTypes::Shop, no); }
    /// Runs buy ticks until the building is built or `maxTicks` ran; returns the coins each tick took.
    std::vector<int> PayUntilBuilt(game::BuildingLockStatus& lock, int maxTicks = 100) {
        std::vector<int> paid;
        // The cap keeps the loop finite when the balance runs dry: such ticks take nothing, add a
        // 0 to the list and leave the status as it is. A building that is already built gives an
        // empty list.
        for (int i = 0; i < maxTicks && lock.CurrentStatus != BuildingStatus::Builded; ++i) {
            // The amount is read off the balance, not off the lock's own fields, so it is what
            // really left the economy: balances of 1000, 980 and 970 give {20, 10}.
            const int before = Economy().GetCurrentCoin();
            lock.BuyOnce();
            paid.push_back(before - Economy().GetCurrentCoin());
        }
        return paid;
    }

    engine::Connection notEnoughCoins;
    engine::Connection notEnoughDiamonds;
    int coinShortages = 0;
    int diamondShortages = 0;
};

TEST_F(BuildingLockStatusTest, ThirtyCoinsArePaidAsTwentyThenTen) {
    // The rows go in before Shop() because the building looks up its price when it wakes.
    SetUnlockRows({{"Sold1", 30}});
    SetCoins(1000);
    Building b = Shop();
    ASSERT_EQ(b.lock->CurrentStatus, BuildingStatus::PrepareBuild);
    EXPECT_EQ(b.moneyText->text, "30");

    // A tick on this small price takes 20, which leaves 10; the second tick takes only those 10,
    // not another 20, and completes the building.
    EXPECT_EQ(PayUntilBuilt(*b.lock), (std::vector<int>{20, 10}));
    EXPECT_EQ(b.lock->CurrentStatus, BuildingStatus::Builded);
    // The status is stored as its enum number: 3 is Builded, and other tests here read 2 for
    // PrepareBuild and 1 for Locked.
    EXPECT_EQ(Prefs::GetInt("Sold1"), 3);
    // The unlock by payment clears what was paid, so the next level starts from nothing.
    EXPECT_EQ(GameData::GetBuildingUsedMoney("Sold1"), 0);
    EXPECT_EQ(Sent("Unlock").size(), 1u);
    EXPECT_EQ(b.Shown(), "unlock normal");
    EXPECT_EQ(coinShortages, 0);
}

TEST_F(BuildingLockStatusTest, AThousandIsPaidInChunksOfFortyToSeventyNine) {
    SetUnlockRows({{"Sold1", 1000}});
    SetCoins(5000);
    Building b = Shop();
    // With 40 as the smallest chunk, 1000 coins need at most 25 ticks, well inside the cap of 100
    // in PayUntilBuilt.
    const std::vector<int> paid = PayUntilBuilt(*b.lock);
    ASSERT_EQ(b.lock->CurrentStatus, BuildingStatus::Builded);
    int sum = 0;
    for (size_t i = 0; i < paid.size(); ++i) {
        sum += paid[i];
        // The sum already holds this tick, so it is taken out again to get what was owed before
        // it. After payments of 60 and 50 the sum is 110, and the second tick started from 1000 -
        // (110 - 50) = 940.
        const int leftBefore = 1000 - (sum - paid[i]);
        SCOPED_TRACE("tick " + std::to_string(i) + ", " + std::to_string(leftBefore) + " left");
        EXPECT_LE(paid[i], 79);
        // A drawn chunk larger than what remains pays just the remainder.
        EXPECT_EQ(paid[i] >= 40 || paid[i] == leftBefore, true);
    }
    EXPECT_EQ(sum, 1000);
    EXPECT_EQ(Economy().GetCurrentCoin(), 4000);
}

TEST_F(BuildingLockStatusTest, AnEmptyBalanceRaisesNotEnoughOnEveryTick) {
    // The number after the name is the price in coins and the next one the price in diamonds, so
    // Sold2 costs 50 diamonds and no coins.
    SetUnlockRows({{"Sold1", 300}, {"Sold2", 0, 50}});
    SetCoins(5);
    Building b = Shop();
    // A tick with less money than its chunk takes what is there: the last 5 coins count towards
    // the price, 300 - 5 = 295 stay owed, and no shortage is raised yet.
    b.lock->BuyOnce();
    EXPECT_EQ(Economy().GetCurrentCoin(), 0);
    EXPECT_EQ(b.moneyText->text, "295");
    EXPECT_EQ(GameData::GetBuildingUsedMoney("Sold1"), 5);
    EXPECT_EQ(coinShortages, 0);
    // From a balance of 0 each tick raises one shortage and leaves the debt alone, so two ticks
    // give a count of 2.
    b.lock->BuyOnce();
    b.lock->BuyOnce();
    EXPECT_EQ(coinShortages, 2);
    EXPECT_EQ(b.lock->mLeftMoney, 295);
    EXPECT_EQ(b.lock->CurrentStatus, BuildingStatus::PrepareBuild);

    // A diamond building takes diamonds and is short of diamonds.
    SetCoins(1000);
    Building d = Shop(2);
    EXPECT_EQ(d.diamondText->text, "50");
    EXPECT_FALSE(d.moneyText->gameObject().ActiveInHierarchy());
    // No diamonds have been set yet, so the tick falls short although 1000 coins are at hand.
    // Those coins must still be there at the end of the test.
    d.lock->BuyOnce();
    EXPECT_EQ(diamondShortages, 1);
    SetDiamonds(100);
    for (int i = 0; i < 3; ++i)
        d.lock->BuyOnce();  // 20, 20, then the last 10
    EXPECT_EQ(d.lock->CurrentStatus, BuildingStatus::Builded);
    EXPECT_EQ(Economy().GetCurrentDiamond(), 50);
    EXPECT_EQ(Economy().GetCurrentCoin(), 1000);
}

TEST_F(BuildingLockStatusTest, TheStatusFollowsTheRowThePrerequisiteAndThePurchase) {
    // One stored situation and the result expected from a building that wakes in it. LimitHide as
    // the prerequisite and 0 as the paid amount mean that nothing is stored under that key.
    struct Case {
        const char* what;
        UnlockRow row;
        BuildingStatus prerequisite;  // stored status of "Pre1"
        bool parkingOwned;
        int paid;  // stored amount paid towards the unlock
        BuildingStatus expected;
        const char* shown;
    };
    // A row reads name, coins, diamonds, prerequisite, advert flag, VIP flag, and the fields left
    // out keep their defaults. A zero price builds a plain building on sight, but an advert
    // building still waits for its video and a VIP one for the purchase. Without the purchase, a
    // VIP building with a built prerequisite reaches PrepareBuild while its look stays "vip".
    const Case cases[] = {
        {"free without prerequisite",
         {"Sold1"},
         BuildingStatus::LimitHide,
         false,
         0,
         BuildingStatus::Builded,
         "unlock normal"},
        {"priced without prerequisite",
         {"Sold1", 100},
         BuildingStatus::LimitHide,
         false,
         0,
         BuildingStatus::PrepareBuild,
         "buy"},
        {"priced, prerequisite not built",
         {"Sold1", 100, 0, "Pre1"},
         BuildingStatus::PrepareBuild,
         false,
         0,
         BuildingStatus::Locked,
         "locked"},
        {"priced, prerequisite built",
         {"Sold1", 100, 0, "Pre1"},
         BuildingStatus::Builded,
         false,
         0,
         BuildingStatus::PrepareBuild,
         "buy"},
        {"free, prerequisite built",
         {"Sold1", 0, 0, "Pre1"},
         BuildingStatus::Builded,
         false,
         0,
         BuildingStatus::Builded,
         "unlock normal"},
        {"free advert building",
         {"Sold1", 0, 0, "", true},
         BuildingStatus::LimitHide,
         false,
         0,
         BuildingStatus::PrepareBuild,
         "video"},
        {"price covered already",
         {"Sold1", 100},
         BuildingStatus::LimitHide,
         false,
         100,
         BuildingStatus::Builded,
         "unlock normal"},
        {"VIP without prerequisite",
         {"Sold1", 0, 0, "", false, true},
         BuildingStatus::LimitHide,
         false,
         0,
         BuildingStatus::Locked,
         "vip"},
        {"VIP, prerequisite not built",
         {"Sold1", 0, 0, "Pre1", false, true},
         BuildingStatus::Locked,
         false,
         0,
         BuildingStatus::Locked,
         "vip"},
        {"VIP, prerequisite built",
         {"Sold1", 0, 0, "Pre1", false, true},
         BuildingStatus::Builded,
         false,
         0,
         BuildingStatus::PrepareBuild,
         "vip"},
        {"VIP without prerequisite, owned",
         {"Sold1", 0, 0, "", false, true},
         BuildingStatus::LimitHide,
         true,
         0,
         BuildingStatus::Builded,
         "unlock vipLook"},
        {"VIP, prerequisite built, owned",
         {"Sold1", 0, 0, "Pre1", false, true},
         BuildingStatus::Builded,
         true,
         0,
         BuildingStatus::Builded,
         "unlock vipLook"},
        {"no row: nothing but the VIP looks is touched",
         {"Other1", 100},
         BuildingStatus::Builded,
         false,
         0,
         BuildingStatus::LimitHide,
         "buy video unlock normal locked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a clean start: a new run, an empty store and no cached values. Otherwise
        // a status saved for Sold1 by one case could decide the next one.
        Relaunch(engine::Date{2026, 3, 14});
        store->DeleteAll();
        GameData::ClearCache();
        SetUnlockRows({c.row});
        if (c.prerequisite != BuildingStatus::LimitHide)
            Prefs::SetInt("Pre1", static_cast<int>(c.prerequisite));
        // The paid amount is stored under the building's name followed by "Money". Writing it
        // before the building exists makes it part of what the building finds when it wakes.
        if (c.paid) Prefs::SetInt("Sold1Money", c.paid);
        if (c.parkingOwned) {
            // The purchase is in place before the building is made, so these cases test what it
            // reads on waking. The reaction of a standing building to the announcement has its own
            // test.
            game::IapManager::Instance()->SetPurchased(ParkingProduct);
            game::IapManager::Instance()->SetStatus();
        }
        // Everything shown before it wakes: what stays shown is what the status left alone.
        Building b = Make(BuildingNames::Sold, BuildingTypes::Shop, 1, nullptr, {0, 0, 0}, ShowEverything);
        EXPECT_EQ(b.lock->CurrentStatus, c.expected);
        // The upgrade pad has no rows: it never shows here.
        EXPECT_EQ(b.Shown(), c.shown);
        // A building that turns out built while loading must also save that. The other outcomes
        // are not checked in the store here.
        if (c.expected == BuildingStatus::Builded) {
            EXPECT_EQ(Prefs::GetInt("Sold1"), 3);
        }
    }
}

TEST_F(BuildingLockStatusTest, AMissingRowIsLoggedAndTheBuildingReadsLocked) {
    SetUnlockRows({{"Sold1", 100}});
    Building b = Make(BuildingNames::TruckShop, BuildingTypes::Shop);
    EXPECT_TRUE(engine::Log::Contains("Can't find building level data TruckShop1,请检查配置"));
    // The getter already answers Locked for a building without a row, while the waking step leaves
    // CurrentStatus at LimitHide, as the last case of the status table shows. The two agree only
    // after the next status change.
    EXPECT_EQ(b.lock->GetBuildingStatus(), BuildingStatus::Locked);
    // The first status change anywhere shows it locked, and saves that.
    GameData::OnBuildingStatusChange.Raise();
    EXPECT_EQ(b.lock->CurrentStatus, BuildingStatus::Locked);
    EXPECT_EQ(b.Shown(), "locked");
    EXPECT_EQ(Prefs::GetInt("TruckShop1"), 1);
}

TEST_F(BuildingLockStatusTest, AFreeBuildingIsBuiltOnFirstLoadWithoutAnUnlockEvent) {
    SetUnlockRows({{"Sold1"}});
    // A leftover payment tells the two ways of being built apart. Completing by payment resets the
    // amount to 0; completing on load leaves these 40 coins stored and sends no event.
    Prefs::SetInt("Sold1Money", 40);
    Building b = Shop();
    EXPECT_EQ(b.lock->CurrentStatus, BuildingStatus::Builded);
    EXPECT_EQ(Prefs::GetInt("Sold1"), 3);
    EXPECT_TRUE(Sent("Unlock").empty());
    EXPECT_EQ(Prefs::GetInt("Sold1Money"), 40);
}

TEST_F(BuildingLockStatusTest, OwningTheParkingPurchaseUnlocksAVipBuildingAtOnce) {
    SetUnlockRows({{"Sold1", 0, 0, "", false, true}, {"Sold2", 300}});
    Building vip = Shop(1);
    Building plain = Shop(2);
    ASSERT_EQ(vip.Shown(), "vip");
    int changes = 0;
    // Declared after the counter it captures by reference, so it is destroyed before that counter.
    engine::Connection listener = GameData::OnBuildingStatusChange.Connect([&] { ++changes; });

    // SetPurchased marks the product as owned and SetStatus announces it. The VIP building must
    // react to the announcement without being made again, and the priced one beside it must not.
    game::IapManager::Instance()->SetPurchased(ParkingProduct);
    game::IapManager::Instance()->SetStatus();
    EXPECT_EQ(vip.lock->CurrentStatus, BuildingStatus::Builded);
    EXPECT_EQ(vip.Shown(), "unlock vipLook");
    EXPECT_EQ(Sent("Unlock").size(), 1u);
    // Only a lower bound, since the number of status changes raised by one unlock is not part of
    // what is tested.
    EXPECT_GE(changes, 1);
    EXPECT_EQ(plain.lock->CurrentStatus, BuildingStatus::PrepareBuild);

    // A later announcement changes nothing.
    game::IapManager::Instance()->SetStatus();
    EXPECT_EQ(Sent("Unlock").size(), 1u);
}

// No play stores more than the price as paid: a larger amount pays the price and no more, so it does not pay
// for the first level as well.
TEST_F(BuildingLockStatusTest, APaidAmountPastThePriceBuildsAndIsSpentOnTheUnlock) {
    SetUnlockRows({{"Sold1", 300}});
    // The first upgrade, to level 2, costs 100. If the 4700 coins above the price were carried
    // over, they would cover this cost too; the full 100 must still be owed below.
    SetUpgradeRows({{"Sold1", 2, 100}});
    Prefs::SetInt("Sold1Money", 5000);
    Building b = Shop();
    EXPECT_TRUE(
        engine::Log::Contains("Stored value of 'Sold1Money' is 5000, above the price 300; using 300"));
    EXPECT_EQ(b.lock->CurrentStatus, BuildingStatus::Builded);
    EXPECT_EQ(Prefs::GetInt("Sold1"), 3);
    EXPECT_EQ(GameData::GetBuildingUsedMoney("Sold1"), 0);
    EXPECT_EQ(GameData::GetBuildingLevelData("Sold1"), 1);
    EXPECT_EQ(b.upgrade->mLeftMoney, 100);
    EXPECT_EQ(b.Shown(), "unlock normal upgrade");
}

TEST_F(BuildingLockStatusTest, UnlockingAPrerequisiteOpensTheBuildingsThatWaitForIt) {
    // A chain in which each building waits for the one before it. The 1000 coins cover both
    // prices, 30 + 100, and the third building is free.
    SetUnlockRows({{"Sold1", 30}, {"Sold2", 100, 0, "Sold1"}, {"Sold3", 0, 0, "Sold2"}});
    SetCoins(1000);
    Building first = Shop(1);
    Building second = Shop(2);
    Building third = Shop(3);
    ASSERT_EQ(second.lock->CurrentStatus, BuildingStatus::Locked);
    // All three buildings are awake before the first payment, so the later ones can learn of it
    // only through the status change and not by loading.
    PayUntilBuilt(*first.lock);
    EXPECT_EQ(second.lock->CurrentStatus, BuildingStatus::PrepareBuild);
    EXPECT_EQ(second.moneyText->text, "100");
    // Sold2 is only open for payment at this point. A prerequisite counts once it is Builded, so
    // the free third building still waits.
    EXPECT_EQ(third.lock->CurrentStatus, BuildingStatus::Locked);
    PayUntilBuilt(*second.lock);
    // Free once its prerequisite is built: it completes on sight.
    EXPECT_EQ(third.lock->CurrentStatus, BuildingStatus::Builded);
    EXPECT_EQ(Prefs::GetInt("Sold3"), 3);
}

TEST_F(BuildingLockStatusTest, AnUnlockedWorkStationRisesFromTheGroundAndFinishesItsTutorialStep) {
    // The factory has no price and is built as soon as it wakes. That satisfies the station's
    // prerequisite, so the station can be paid for straight away.
    SetUnlockRows({{"WashFactory1"}, {"WashFactory1.WorkStation1", 30, 0, "WashFactory1"}});
    SetCoins(1000);
    std::vector<game::LearningType> steps;
    engine::Connection learning = game::ShowPointControl::OnLearningEventFinish.Connect(
        [&](game::LearningType t) { steps.push_back(t); });
    Building factory = Make(BuildingNames::WashFactory, BuildingTypes::Factory);
    Building station = Make(BuildingNames::None, BuildingTypes::WorkStation, 1, factory.root);
    ASSERT_EQ(station.lock->GetBuildingNameStr(), "WashFactory1.WorkStation1");
    // A scale other than 1 shows that the rise ends at the station's own size: flat right after
    // the unlock, back at (2, 2, 2) once 1.2 seconds have run.
    station.root->transform().SetLocalScale({2, 2, 2});
    PayUntilBuilt(*station.lock);
    ASSERT_EQ(station.lock->CurrentStatus, BuildingStatus::Builded);
    EXPECT_LT(station.root->transform().LocalScale().y, 0.1f);
    EXPECT_EQ(steps, std::vector<game::LearningType>{game::LearningType::BuildingWashStation});
    RunFor(1.2);
    EXPECT_EQ(station.root->transform().LocalScale(), engine::Vec3(2, 2, 2));
}

// Factories opened by a prerequisite may wait for a camera show before they change status. These
// tests cover that wait and the direct path.
class FactoryRevealTest : public BuildingLockStatusTest {
  protected:
    Building Factory(BuildingNames what) { return Make(what, BuildingTypes::Factory); }
};

TEST_F(FactoryRevealTest, TwoFactoriesAreRevealedOneAfterTheOtherAndChangeInTheirShow) {
    SetUnlockRows({{"Sold1", 30}, {"WashFactory1", 500, 0, "Sold1"}, {"PaintedFactory1", 800, 0, "Sold1"}});
    SetCoins(1000);
    // The rig is what makes the factories wait; the next test leaves it out and they change during
    // the payment itself.
    MakeCameraRig();
    Building shop = Shop();
    Building wash = Factory(BuildingNames::WashFactory);
    Building paint = Factory(BuildingNames::PaintedFactory);
    Frames(1);
    PayUntilBuilt(*shop.lock);

    // The prerequisite is built by now, yet both factories must hold their old status until their
    // own show reaches its callback.
    EXPECT_TRUE(wash.lock->IsWaitingForShow());
    EXPECT_TRUE(paint.lock->IsWaitingForShow());
    EXPECT_EQ(wash.lock->CurrentStatus, BuildingStatus::Locked);
    // The sequence starts a second later; each show's callback runs a second into it, 2.5 s apart.
    RunFor(1.5);
    EXPECT_EQ(wash.lock->CurrentStatus, BuildingStatus::Locked);
    // Counted from the payment, the first callback is due at 1 + 1 = 2.0 s and the second at 4.5
    // s. The checks fall at 1.5, 2.1 and 4.6 s, just before or after those moments, and the last
    // one at 7.1 s, when both shows are over. A change to the show timing has to move these steps
    // as well.
    RunFor(0.6);
    EXPECT_EQ(wash.lock->CurrentStatus, BuildingStatus::PrepareBuild);
    EXPECT_EQ(paint.lock->CurrentStatus, BuildingStatus::Locked);
    EXPECT_FALSE(GameData::Instance().IsCanMove());
    RunFor(2.5);
    EXPECT_EQ(paint.lock->CurrentStatus, BuildingStatus::PrepareBuild);
    EXPECT_EQ(paint.Shown(), "buy");
    EXPECT_EQ(Prefs::GetInt("PaintedFactory1"), 2);
    RunFor(2.5);
    EXPECT_TRUE(GameData::Instance().IsCanMove());
}

TEST_F(FactoryRevealTest, WithoutACameraTheFactoryChangesAtOnce) {
    SetUnlockRows({{"Sold1", 30}, {"WashFactory1", 500, 0, "Sold1"}});
    SetCoins(1000);
    Building shop = Shop();
    Building wash = Factory(BuildingNames::WashFactory);
    PayUntilBuilt(*shop.lock);
    EXPECT_FALSE(wash.lock->IsWaitingForShow());
    EXPECT_EQ(wash.lock->CurrentStatus, BuildingStatus::PrepareBuild);
    EXPECT_EQ(wash.moneyText->text, "500");
}

TEST_F(BuildingLockStatusTest, AnAdvertThatWasNotWatchedChangesNothing) {
    SetUnlockRows({{"Sold1", 0, 0, "", true}});
    Building b = Shop();
    ASSERT_EQ(b.Shown(), "video");
    // No advert is ready on a desktop without the application object: nothing is called back.
    b.lock->WatchAdToUnlock();
    // Two frames give a late callback the chance to arrive before the status is checked.
    Frames(2);
    EXPECT_EQ(b.lock->CurrentStatus, BuildingStatus::PrepareBuild);
    // Both an absent key and a stored status other than 3 are accepted. Only a saved Builded would
    // mean that the building was given away.
    EXPECT_FALSE(Prefs::HasKey("Sold1") && Prefs::GetInt("Sold1") == 3);
}

// A restart is a new run on the same database file.
class BuildingRestartTest : public BuildingLockStatusTest {
  protected:
    // The base fixture sets itself up first, then its store is replaced by one on a file in a
    // directory of its own. The random suffix keeps test runs that overlap from sharing that file.
    void SetUp() override {
        BuildingLockStatusTest::SetUp();
        std::random_device entropy;
        dir = std::filesystem::temp_directory_path() / ("gh-buildings-" + std::to_string(entropy()));
        // A fresh run on the file, so that the economy reads and writes only there.
        OpenFileStore();
        Relaunch(engine::Date{2026, 3, 14});
    }
    void TearDown() override {
        // The base tears down before the directory is deleted. The error_code form of remove_all
        // reports a failure instead of throwing, so a leftover directory does not fail the test.
        BuildingLockStatusTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void OpenFileStore() {
        store = engine::PrefStore::Open((dir / "prefs.sqlite3").string());
        // The fixture owns the store and Prefs is given only a raw pointer, so every reopening has
        // to hand over the new one.
        engine::Prefs::SetStore(store.get());
    }
    /// Quits the game (the store is committed and closed) and starts it again on the same file.
    void Restart() {
        // The runtime goes before the store so that its objects are gone when the database they
        // work with is closed.
        runtime.reset();
        store.reset();
        OpenFileStore();
        Relaunch(engine::Date{2026, 3, 15});
    }
    std::filesystem::path dir;
};

TEST_F(BuildingRestartTest, LeavingHalfwayKeepsThePaymentAcrossARestart) {
    SetUnlockRows({{"Sold1", 1000}});
    SetCoins(5000);
    Building b = Shop();
    // Five ticks take at most 5 * 79 = 395 of the 1000 coins, so the building cannot be finished
    // here whatever chunks are drawn.
    for (int i = 0; i < 5; ++i)
        b.lock->BuyOnce();
    const int paid = 5000 - Economy().GetCurrentCoin();
    ASSERT_GT(paid, 0);
    Frames(1);

    Restart();
    Building again = Shop();
    EXPECT_EQ(again.lock->CurrentStatus, BuildingStatus::PrepareBuild);
    // The chunks vary from run to run, so everything after the restart is compared with the amount
    // measured before it, not with fixed numbers.
    EXPECT_EQ(again.lock->mUsedMoney, paid);
    EXPECT_EQ(again.lock->mLeftMoney, 1000 - paid);
    EXPECT_EQ(again.moneyText->text, std::to_string(1000 - paid));
    EXPECT_EQ(Economy().GetCurrentCoin(), 5000 - paid);
}

// The parking pack unlocks the VIP spaces of the shops that stand: at once, when a shop is built later, and
// on the next launch; never a space of a shop not built.
TEST_F(BuildingRestartTest, TheParkingPackUnlocksAShopsVipSpacesOnceTheShopIsBuilt) {
    // The space of Sold1 names no prerequisite, while those of Sold2 and Sold3 name their shop.
    // All three must wait for the shop they stand under, so the prerequisite in the row cannot be
    // the only thing that decides.
    const auto rows = [this] {
        SetUnlockRows({{"JunkYard1"},
                       {"JunkYard1.ParkingOut1", 0, 0, "JunkYard1", false, true},
                       {"Sold1", 30},
                       {"Sold1.ParkingIn1", 0, 0, "", false, true},
                       {"Sold2", 30},
                       {"Sold2.ParkingIn1", 0, 0, "Sold2", false, true},
                       {"Sold3", 30},
                       {"Sold3.ParkingIn1", 0, 0, "Sold3", false, true}});
    };
    // Makes the same buildings for both runs, keyed by full name. A parent is made before its
    // space because the space is placed under the parent's root and takes the first part of its
    // name from it.
    const auto site = [this] {
        std::map<std::string, Building> b;
        b["JunkYard1"] = Make(BuildingNames::JunkYard, BuildingTypes::Factory);
        b["JunkYard1.ParkingOut1"] =
            Make(BuildingNames::None, BuildingTypes::ParkingOut, 1, b["JunkYard1"].root, {0, 0, -10});
        for (int no = 1; no <= 3; ++no) {
            const std::string shop = "Sold" + std::to_string(no);
            b[shop] = Make(BuildingNames::Sold, BuildingTypes::Shop, no, nullptr, {40.0f * no, 0, 0});
            b[shop + ".ParkingIn1"] =
                Make(BuildingNames::None, BuildingTypes::ParkingIn, 1, b[shop].root, {40.0f * no, 0, -10});
        }
        return b;
    };
    rows();
    SetCoins(1000);
    std::map<std::string, Building> b = site();
    ASSERT_EQ(b["JunkYard1"].lock->CurrentStatus, BuildingStatus::Builded);
    ASSERT_EQ(b["Sold1"].lock->CurrentStatus, BuildingStatus::PrepareBuild);
    ASSERT_EQ(b["Sold1.ParkingIn1"].Shown(), "vip");

    game::IapManager::Instance()->SetPurchased(ParkingProduct);
    game::IapManager::Instance()->SetStatus();
    // The junkyard stands: its space opens at once. The shops' spaces wait for their shops.
    EXPECT_EQ(b["JunkYard1.ParkingOut1"].lock->CurrentStatus, BuildingStatus::Builded);
    for (const char* space : {"Sold1.ParkingIn1", "Sold2.ParkingIn1", "Sold3.ParkingIn1"}) {
        SCOPED_TRACE(space);
        EXPECT_NE(b[space].lock->CurrentStatus, BuildingStatus::Builded);
        EXPECT_NE(Prefs::GetInt(space), 3);
        EXPECT_EQ(b[space].Shown(), "vip");
    }
    // Only the junkyard's space sent an event; the junkyard itself was free and got built on load,
    // which sends none.
    EXPECT_EQ(Sent("Unlock").size(), 1u);

    // Built by payment: its space opens with it, as by a purchase.
    PayUntilBuilt(*b["Sold1"].lock);
    EXPECT_EQ(b["Sold1.ParkingIn1"].lock->CurrentStatus, BuildingStatus::Builded);
    EXPECT_EQ(b["Sold1.ParkingIn1"].Shown(), "unlock vipLook");
    // Paying for Sold1 adds two events to the first one: the shop's own and that of the space
    // which opens with it.
    EXPECT_EQ(Sent("Unlock").size(), 3u);
    EXPECT_NE(Prefs::GetInt("Sold2.ParkingIn1"), 3);
    Frames(1);

    // Next launch, the pack owned: Sold2 was built while the game was away, Sold3 was not.
    Prefs::SetInt("Sold2", 3);
    // The purchase is not marked again in the second run; the pack has to count as owned from the
    // run before.
    Restart();
    rows();
    b = site();
    EXPECT_EQ(b["Sold1.ParkingIn1"].lock->CurrentStatus, BuildingStatus::Builded);
    EXPECT_EQ(b["Sold2.ParkingIn1"].lock->CurrentStatus, BuildingStatus::Builded);
    EXPECT_EQ(b["Sold2.ParkingIn1"].Shown(), "unlock vipLook");
    EXPECT_NE(b["Sold3.ParkingIn1"].lock->CurrentStatus, BuildingStatus::Builded);
    EXPECT_EQ(b["Sold3.ParkingIn1"].Shown(), "vip");
    EXPECT_NE(Prefs::GetInt("Sold3.ParkingIn1"), 3);
}

}  // namespace
