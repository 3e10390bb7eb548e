// The purchase manager on the desktop store: entitlement flags from the owned ids, the owned list in the
// preference store, availability through the packs' connect ids, buying through the application facade, and
// what start-up and a restore take over from the store.

#include "game/monetization/IapManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "game/platform/desktop/DesktopPlatform.h"
#include "game/platform/desktop/DesktopPurchaseStore.h"
#include "tests/game/monetization/MonetizationFixture.h"

namespace {

using game::IapManager;

std::string Id(const std::string& words) {
    return "com.kavro.gearhollow." + words;
}

// Builds the stored form of an owned list: two words give two full ids with one comma between and
// none at either end, and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words)
        text += (text.empty() ? "" : ",") + Id(w);
    return text;
}

// The tests differ in what exists before Manager() is called: ids written to the preference store
// or bought in the store beforehand are taken up at start-up, while later ones need SetPurchased,
// a purchase or a restore to reach the manager.
class IapManagerTest : public testsupport::MonetizationFixture {
  protected:
    /// The purchase manager of this run, its status changes counted from now on.
    IapManager* Manager() {
        IapManager* iap = IapManager::Instance();
        // Attached after the instance exists, so changes announced during its start-up are not
        // counted and a count of 1 means one change since.
        statusListener = iap->OnIapStatusChanged.Connect([this] { ++statusChanges; });
        return iap;
    }
    /// Buys `words`'s product in the store itself, as a purchase the manager has not heard of.
    void BuyInStore(const std::string& words) {
        // The store's answer goes to an empty callback, which keeps the manager out of it; the
        // short run afterwards lets the purchase complete.
        game::DesktopPlatform::Store()->Buy(Id(words), [](const std::string&, bool, const std::string&) {});
        ASSERT_TRUE(game::DesktopPlatform::Store()->Confirm());
        RunFor(0.1);
    }

    engine::Connection statusListener;
    int statusChanges = 0;
};

/* ENTITLEMENTS */

struct Flags {
    // The order matters: the FlagsCase rows and the list built in the test fill these by position,
    // and since all are bool a swapped pair would still compile.
    bool removeAds, truck, damageCar, parking, money, forkLift, unlockAll;
    bool operator==(const Flags&) const = default;
};

// GoogleTest prints both sides of a failed comparison through this operator; without it the report
// would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Flags& f) {
    return out << "removeAds " << f.removeAds << " truck " << f.truck << " damageCar " << f.damageCar
               << " parking " << f.parking << " money " << f.money << " forkLift " << f.forkLift
               << " unlockAll " << f.unlockAll;
}

struct FlagsCase {
    const char* what;
    std::vector<std::string> owned;
    Flags flags;
};

class EntitlementTest : public IapManagerTest, public ::testing::WithParamInterface<FlagsCase> {};

// The ids go into the preference store before Manager(), since the list is read at start-up. The
// flags are checked first, then SetStatus is called once more to watch the announcement and the
// economy.
TEST_P(EntitlementTest, OwnedIdsSetTheFlagsOfTheirWords) {
    const FlagsCase& c = GetParam();
    engine::Prefs::SetString("QZ_Purchased", Joined(c.owned));
    IapManager* iap = Manager();
    const Flags flags{iap->IsRemoveAds(), iap->IsBuyTruck(),    iap->IsBuyDamageCar(), iap->IsBuyParking(),
                      iap->IsBuyMoney(),  iap->IsBuyForkLift(), iap->IsUnlockAll()};
    EXPECT_EQ(flags, c.flags);

    // Every recomputation is announced, and the economy hears the flags it acts on: the money pack's coins
    // once, else a no-adverts pack.
    iap->SetStatus();
    EXPECT_EQ(statusChanges, 1);
    EXPECT_EQ(engine::Prefs::GetInt("Iap_Money_Get"), c.flags.money ? 1 : 0);
    // Skipped for SuperPackage, AllSixSingles and FiveSingles: there the economy acts on the money
    // pack, not on the advert flag.
    if (!c.flags.money) {
        EXPECT_EQ(economy->IsRemoveAds(), c.flags.removeAds);
    }
}

// Columns: removeAds, truck, damageCar, parking, money, forkLift, unlockAll. One id can set
// several: goodpackage.truck gives the truck and removes adverts, superpackage sets all seven. The
// single products add up to unlockAll only when all six are owned; without simple.forklift it
// stays false.
INSTANTIATE_TEST_SUITE_P(
    Words, EntitlementTest,
    ::testing::Values(
        FlagsCase{"Nothing", {}, {false, false, false, false, false, false, false}},
        FlagsCase{"NoAds", {"noads"}, {true, false, false, false, false, false, false}},
        FlagsCase{"Truck", {"simple.truck"}, {false, true, false, false, false, false, false}},
        FlagsCase{"Parking", {"simple.parking"}, {false, false, false, true, false, false, false}},
        FlagsCase{"GoodPackageTruck", {"goodpackage.truck"}, {true, true, false, false, false, false, false}},
        FlagsCase{"SuperPackage", {"superpackage"}, {true, true, true, true, true, true, true}},
        FlagsCase{"AllSixSingles",
                  {"noads", "simple.truck", "simple.damagecar", "simple.parking", "simple.money",
                   "simple.forklift"},
                  {true, true, true, true, true, true, true}},
        FlagsCase{"FiveSingles",
                  {"noads", "simple.truck", "simple.damagecar", "simple.parking", "simple.money"},
                  {true, true, true, true, true, false, false}}),
    [](const ::testing::TestParamInfo<FlagsCase>& test) { return std::string(test.param.what); });

/* OWNED LIST */

TEST_F(IapManagerTest, TheOwnedListIsStoredJoinedWithCommasAndReadBack) {
    IapManager* iap = Manager();
    // Five calls leave two entries, in the order of purchase: the repeat, the empty id and the id
    // with a comma are all dropped.
    iap->SetPurchased(Id("simple.truck"));
    iap->SetPurchased(Id("noads"));
    iap->SetPurchased(Id("simple.truck"));  // owned already
    iap->SetPurchased("");
    iap->SetPurchased(Id("a,b"));  // would read back as two ids
    EXPECT_EQ(engine::Prefs::GetString("QZ_Purchased"), Id("simple.truck") + "," + Id("noads"));
    EXPECT_TRUE(engine::Log::Contains("SetPurchased: '' is no product id"));
    EXPECT_FALSE(iap->IsPurchased(""));

    // Another manager reading the same store (a later run) owns the same ids; empty pieces are skipped.
    engine::Prefs::SetString("QZ_Purchased", ",," + Id("simple.truck") + ", ," + Id("noads") + ",");
    // A second component is made by hand, because Instance() would hand back the manager that
    // already holds the list in memory. Its answers are checked with no frame between, so it must
    // load when it is added.
    IapManager* later = runtime->CreateObject("Later")->AddComponent<IapManager>();
    EXPECT_TRUE(later->IsPurchased(Id("simple.truck")));
    EXPECT_TRUE(later->IsPurchased(Id("noads")));
    EXPECT_FALSE(later->IsPurchased(""));
    EXPECT_TRUE(later->IsBuyTruck());
    EXPECT_TRUE(later->IsRemoveAds());
}

TEST_F(IapManagerTest, StartUpOwnsWhatTheStoreAndTheEconomyReport) {
    // Two sources are merged: the store knows the parking product, and the economy knows that
    // adverts are removed, which counts as owning noads. The result is also written to the
    // preference store, the store's purchase first.
    BuyInStore("simple.parking");
    economy->RemoveAds();
    IapManager* iap = Manager();
    EXPECT_TRUE(iap->IsPurchased(Id("simple.parking")));
    EXPECT_TRUE(iap->IsPurchased(Id("noads")));
    EXPECT_TRUE(iap->IsBuyParking());
    EXPECT_TRUE(iap->IsRemoveAds());
    EXPECT_EQ(engine::Prefs::GetString("QZ_Purchased"), Id("simple.parking") + "," + Id("noads"));
}

TEST_F(IapManagerTest, ASuccessfulRestoreOwnsTheStoresPurchases) {
    IapManager* iap = Manager();
    BuyInStore("simple.damagecar");
    // The manager exists already, so a purchase made behind its back stays unknown to it until a
    // restore asks the store.
    EXPECT_FALSE(iap->IsBuyDamageCar());
    economy->RestoreIap();
    RunFor(0.1);
    EXPECT_TRUE(iap->IsPurchased(Id("simple.damagecar")));
    EXPECT_TRUE(iap->IsBuyDamageCar());
    EXPECT_EQ(statusChanges, 1);
}

/* AVAILABILITY */

struct AvailabilityCase {
    const char* what;
    std::vector<std::string> owned;
    std::vector<std::pair<std::string, bool>> available;
};

class AvailabilityTest : public IapManagerTest, public ::testing::WithParamInterface<AvailabilityCase> {};

TEST_P(AvailabilityTest, AProductIsAvailableUntilItOrAPackHoldingItIsOwned) {
    const AvailabilityCase& c = GetParam();
    engine::Prefs::SetString("QZ_Purchased", Joined(c.owned));
    IapManager* iap = Manager();
    for (const auto& [product, available] : c.available)
        EXPECT_EQ(iap->IsProductAvailable(Id(product)), available) << product;
}

// A pack makes the products it holds unavailable, but a single product does not block the pack.
// With goodpackage.truck owned, noads and simple.truck are gone, while superpackage, which holds
// more, can still be bought.
INSTANTIATE_TEST_SUITE_P(
    ConnectIds, AvailabilityTest,
    ::testing::Values(AvailabilityCase{"NothingOwned",
                                       {},
                                       {{"noads", true},
                                        {"simple.truck", true},
                                        {"goodpackage.truck", true},
                                        {"simple.parking", true},
                                        {"superpackage", true}}},
                      AvailabilityCase{
                          "SingleOwned",
                          {"simple.truck"},
                          {{"simple.truck", false}, {"goodpackage.truck", true}, {"noads", true}}},
                      AvailabilityCase{"GoodPackageOwned",
                                       {"goodpackage.truck"},
                                       {{"noads", false},
                                        {"simple.truck", false},
                                        {"goodpackage.truck", false},
                                        {"simple.parking", true},
                                        {"superpackage", true}}},
                      AvailabilityCase{"SuperPackageOwned",
                                       {"superpackage"},
                                       {{"noads", false},
                                        {"simple.truck", false},
                                        {"goodpackage.truck", false},
                                        {"simple.parking", false},
                                        {"superpackage", false}}}),
    [](const ::testing::TestParamInfo<AvailabilityCase>& test) { return std::string(test.param.what); });

TEST_F(IapManagerTest, ABadConnectIdOrAnUnlistedProductIsLoggedAndSkipped) {
    IapManager* iap = Manager();
    EXPECT_FALSE(iap->IsConnectIapPurchased(""));
    EXPECT_TRUE(iap->IsProductAvailable(Id("simple.parking")));  // its connect names "nosuchpack"
    EXPECT_TRUE(engine::Log::Contains("IsConnectIapPurchased Error"));
    // A product without a table row counts as available as long as it is not owned. Recording a
    // purchase needs no row either, so once the id is set as purchased the answer turns to false.
    EXPECT_TRUE(iap->IsProductAvailable("com.example.unlisted"));
    EXPECT_TRUE(engine::Log::Contains("no ShopTemplate row for 'com.example.unlisted'"));
    iap->SetPurchased("com.example.unlisted");
    EXPECT_FALSE(iap->IsProductAvailable("com.example.unlisted"));
}

/* BUYING */

TEST_F(IapManagerTest, AConfirmedPurchaseIsOwnedAnnouncedAndReported) {
    IapManager* iap = Manager();
    game::DesktopPurchaseStore* store = game::DesktopPlatform::Store();
    iap->BuyProduct(Id("simple.truck"));
    // The manager stays busy from the request until the store's answer arrives. The second product
    // is dropped, not queued: it is neither pending now nor owned after the first completes.
    EXPECT_TRUE(iap->IsPurchasing());
    iap->BuyProduct(Id("noads"));  // the first is still waiting for the store
    EXPECT_EQ(store->PendingProduct(), Id("simple.truck"));
    ASSERT_TRUE(store->Confirm());
    RunFor(0.2);
    EXPECT_FALSE(iap->IsPurchasing());
    EXPECT_TRUE(iap->IsPurchased(Id("simple.truck")));
    EXPECT_FALSE(iap->IsPurchased(Id("noads")));
    EXPECT_TRUE(iap->IsBuyTruck());
    EXPECT_EQ(statusChanges, 1);
    EXPECT_EQ(Sent("IAP"), (std::vector<std::string>{"productId=" + Id("simple.truck") + ",time=75,day=1"}));
    EXPECT_EQ(engine::Prefs::GetString("QZ_Purchased"), Id("simple.truck"));
}

TEST_F(IapManagerTest, ACancelledPurchaseChangesNothing) {
    IapManager* iap = Manager();
    game::DesktopPurchaseStore* store = game::DesktopPlatform::Store();
    economy->BuyNoAdsIap();  // the economy's request reaches the manager
    EXPECT_EQ(store->PendingProduct(), Id("noads"));
    ASSERT_TRUE(store->Cancel());
    RunFor(0.2);
    EXPECT_FALSE(iap->IsPurchasing());
    EXPECT_FALSE(iap->IsPurchased(Id("noads")));
    EXPECT_FALSE(iap->IsRemoveAds());
    EXPECT_EQ(statusChanges, 0);
    EXPECT_TRUE(Sent("IAP").empty());
    // The key must be absent: a cancelled purchase does not even write an empty list.
    EXPECT_FALSE(engine::Prefs::HasKey("QZ_Purchased"));

    // The next purchase is served.
    iap->BuyProduct(Id("noads"));
    // This shows that cancelling cleared the purchasing state; otherwise BuyProduct would be
    // ignored, as a second request is during a pending purchase, and nothing would be waiting to
    // confirm.
    ASSERT_TRUE(store->Confirm());
    RunFor(0.2);
    EXPECT_TRUE(iap->IsRemoveAds());
}

}  // namespace
