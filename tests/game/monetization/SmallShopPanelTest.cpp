// The small shop of the VIP pads: it offers an available pack through the store's dialog and reports the
// offer; a pack the player has, alone or inside a bigger pack, is not offered.

#include "game/monetization/SmallShopPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/Prefs.h"
#include "game/monetization/IapManager.h"
#include "game/platform/desktop/DesktopPlatform.h"
#include "game/platform/desktop/DesktopPurchaseStore.h"
#include "tests/game/monetization/MonetizationFixture.h"

namespace {

class SmallShopPanelTest : public testsupport::MonetizationFixture {};

TEST_F(SmallShopPanelTest, AnAvailablePackIsOfferedThroughTheStoresDialog) {
    const std::string parking = "com.kavro.gearhollow.simple.parking";
    game::SmallShopPanel::ShowShop(parking);
    game::DesktopPurchaseStore* store = game::DesktopPlatform::Store();
    EXPECT_EQ(store->PendingProduct(), parking);
    EXPECT_EQ(Sent("smallShopShow"), (std::vector<std::string>{"iapkey=" + parking + ",time=75,day=1"}));
    ASSERT_TRUE(store->Confirm());
    RunFor(0.2);
    EXPECT_TRUE(game::IapManager::Instance()->IsBuyParking());
}

TEST_F(SmallShopPanelTest, AnOwnedPackIsNotOffered) {
    engine::Prefs::SetString("QZ_Purchased", "com.kavro.gearhollow.superpackage");
    for (const char* pack : {"com.kavro.gearhollow.superpackage", "com.kavro.gearhollow.simple.truck"}) {
        game::SmallShopPanel::ShowShop(pack);
        EXPECT_EQ(game::DesktopPlatform::Store()->PendingProduct(), "") << pack;
    }
    EXPECT_TRUE(Sent("smallShopShow").empty());
}

}  // namespace
