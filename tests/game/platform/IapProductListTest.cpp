// The product list: when a fetched list survives, how the Java side's prices are applied, and the list the
// application object hands out.

#include "game/platform/IapProductList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "tests/game/platform/PlatformFixture.h"

namespace {

using Product = game::IapProductList::Product;

// Fields go in the order price, title, product id, description, so the ids are the third entries.
// Load compares by id and position, so changing either here changes which fetched lists the tests
// below expect to survive.
std::vector<Product> Delivered() {
    return {{"$1.99", "Coins", "shop.coins", "A bag"}, {"$2.99", "No Ads", "shop.noads", "Quiet"}};
}

// A file that cannot be opened gives empty text and no error, so callers check the parsed result
// or the file's existence themselves.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class IapProductListTest : public ::testing::Test {
  protected:
    // The temporary stream closes at the end of the statement, so the text is complete on disk
    // before Load opens it. Opening for output also truncates, so no earlier case's text is left
    // behind.
    void Write(const std::string& text) { std::ofstream(fetched) << text; }
    testsupport::ScratchDir dir;
    // Must stay declared after `dir`, because members are initialised in declaration order and
    // this path is built from it.
    std::string fetched = (dir.path() / "productInfo.json").string();
};

TEST_F(IapProductListTest, AFetchedListSurvivesOnlyWhenItMatchesTheDeliveredOne) {
    struct Case {
        const char* name;
        std::string text;
        bool survives;
    };
    // Ids and their order decide, not the other members. The first case changes each price, title
    // and description and is kept, while "other order" has the same two ids swapped and is
    // dropped.
    const Case cases[] = {
        {"same ids, new prices",
         R"([{"price":"1,99 €","title":"Münzen","productId":"shop.coins","description":"x"},
             {"price":"2,99 €","title":"Ohne","productId":"shop.noads","description":"y"}])",
         true},
        {"other order", R"([{"productId":"shop.noads"},{"productId":"shop.coins"}])", false},
        {"one missing", R"([{"productId":"shop.coins"}])", false},
        {"one more", R"([{"productId":"shop.coins"},{"productId":"shop.noads"},{"productId":"x"}])", false},
        {"not JSON", "[{", false},
        {"not a list", R"({"productId":"shop.coins"})", false},
    };
    for (const Case& c : cases) {
        // Written afresh on each pass because a rejected list is deleted by Load.
        Write(c.text);
        const auto list = game::IapProductList::Load(Delivered(), fetched);
        ASSERT_TRUE(list.has_value()) << c.name;
        EXPECT_EQ(std::filesystem::exists(fetched), c.survives) << c.name;
        if (c.survives) {
            EXPECT_EQ((*list)[0].price, "1,99 €") << c.name;
        } else {
            // A rejected file is no failure for the caller: Load still has a value, namely the
            // delivered list unchanged.
            EXPECT_EQ(*list, Delivered()) << c.name;
        }
    }
}

TEST_F(IapProductListTest, WithoutADeliveredListAFetchedOneCannotBeCheckedAndGoes) {
    Write(R"([{"productId":"shop.coins"}])");
    // With nothing to compare against, the result is empty and the file is deleted, although its
    // JSON is well formed.
    EXPECT_FALSE(game::IapProductList::Load(std::nullopt, fetched).has_value());
    EXPECT_FALSE(std::filesystem::exists(fetched));
    // The file is gone by now, so this also shows that a missing fetched list falls back to the
    // delivered one.
    EXPECT_EQ(*game::IapProductList::Load(Delivered(), fetched), Delivered());
}

TEST_F(IapProductListTest, AnUpdateAppliesEachGroupToTheDeliveredListAndWritesIt) {
    // Each group is id, price, title, description, with "#%#" after every field. The first group
    // rewrites shop.noads; the second names an id that is not delivered, so it is not added and
    // the written list still has 2 entries.
    const std::string text = "shop.noads#%#$0.99#%#Silence#%#No adverts#%#unknown.id#%#$9#%#?#%#?#%#";
    ASSERT_TRUE(game::IapProductList::ApplyUpdate(Delivered(), text, fetched));
    const auto written = game::IapProductList::Parse(Read(fetched));
    ASSERT_TRUE(written.has_value());
    ASSERT_EQ(written->size(), 2u);
    // A product that the text does not name keeps its delivered values.
    EXPECT_EQ((*written)[0], Delivered()[0]);
    EXPECT_EQ((*written)[1], (Product{"$0.99", "Silence", "shop.noads", "No adverts"}));
    // What was written is what the next load uses.
    EXPECT_EQ(game::IapProductList::Load(Delivered(), fetched), written);
}

TEST_F(IapProductListTest, AnIncompleteGroupIsIgnoredAndNoDeliveredListWritesNothing) {
    // Only three fields arrive here: the description and its closing separator are absent. The
    // group is skipped whole, so "$5" is not applied, yet the call succeeds and writes the
    // delivered list.
    ASSERT_TRUE(game::IapProductList::ApplyUpdate(Delivered(), "shop.coins#%#$5#%#Coins", fetched));
    EXPECT_EQ(*game::IapProductList::Parse(Read(fetched)), Delivered());
    // Cleared first so that a file found below could only come from the second call, whose group
    // is complete and fails only for want of a delivered list.
    std::filesystem::remove(fetched);
    EXPECT_FALSE(game::IapProductList::ApplyUpdate(std::nullopt, "shop.coins#%#$5#%#C#%#D#%#", fetched));
    EXPECT_FALSE(std::filesystem::exists(fetched));
}

TEST(IapProductListParse, MembersThatAreNotTextReadAsEmpty) {
    // The number 5 is not text, so the id reads as empty while the price beside it is kept; the
    // unknown member is ignored.
    const auto list = game::IapProductList::Parse(R"([{"productId": 5, "price": "$1", "extra": true}, {}])");
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ((*list)[0], (Product{"$1", "", "", ""}));
    EXPECT_EQ((*list)[1], (Product{}));
    // An element that is not an object rejects the whole list, unlike a member of the wrong type.
    EXPECT_EQ(game::IapProductList::Parse("[1, 2]"), std::nullopt);
}

class ApplicationProductListTest : public testsupport::PlatformFixture {};

TEST_F(ApplicationProductListTest, TheJavaSidesPricesReachTheListAndTheFetchedFile) {
    testsupport::ScratchDir data;
    game::QZUtils::SetPersistentDataPath(data.str());
    game::QZApplicationImp* app = MakeApp();
    const auto& before = app->IapProdcutsMap();
    ASSERT_TRUE(before.count("com.kavro.gearhollow.noads"));
    EXPECT_EQ(before.at("com.kavro.gearhollow.noads").price, "$2.99");

    // The callback takes effect inside SendMessage: the new price is readable straight after it,
    // with no frame run in between.
    app->SendMessage("callback_updateProductIdentifiers",
                     "com.kavro.gearhollow.noads#%#2,49 €#%#Keine Werbung#%#Ruhe#%#");
    EXPECT_EQ(app->IapProdcutsMap().at("com.kavro.gearhollow.noads").price, "2,49 €");
    EXPECT_EQ(app->IapProdcuts().size(), before.size());
    EXPECT_TRUE(std::filesystem::exists(data.path() / "ChannelProfile" / "productInfo.json"));
}

TEST_F(ApplicationProductListTest, TheDesktopStoreAnswersTheProductSyncWithItsPrices) {
    testsupport::ScratchDir data;
    game::QZUtils::SetPersistentDataPath(data.str());
    MakeApp();  // asks for the products on creation
    // One second is 60 frames, against a ready delay of 0.5 s, or about 30 frames.
    RunFor(1);  // the store's catalogue is ready after the SDK's delay; the answer comes the frame after
    const auto path = data.path() / "ChannelProfile" / "productInfo.json";
    ASSERT_TRUE(std::filesystem::exists(path));
    const auto written = game::IapProductList::Parse(Read(path));
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->size(), 11u);
    EXPECT_EQ(written->front().title, "No Ads");
}

}  // namespace
