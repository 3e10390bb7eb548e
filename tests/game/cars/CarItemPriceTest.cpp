// A junkyard car made from the car table: its base price drawn around the table's, its sale price by status
// and sticker class, its crushing value, and the rounding of halves to the even coin.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/cars/CarItem.h"
#include "tests/game/cars/CarsFixture.h"

namespace {

using game::CarItem;
using game::CarStatus;

class CarItemPriceTest : public testsupport::CarsFixture {};

// An instantiated model can carry a "(Clone)" suffix, with or without a space before it. Both
// forms have to be cut off, or the table lookup by name would miss the row.
TEST_F(CarItemPriceTest, TakesItsTableRowByModelNameAndDrawsItsBasePrice) {
    // "Dune-1-sand" is class 1 at 1400 in every table variant.
    for (const char* name : {"Dune-1-sand", "Dune-1-sand(Clone)", "Dune-1-sand (Clone)"}) {
        CarItem* car = MakeCar(name);
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->Name(), "Dune-1-sand") << name;
        EXPECT_EQ(car->perfectPrice, 1400) << name;
        EXPECT_EQ(car->carClass, 1) << name;
    }
    int low = 1 << 30, high = 0;
    for (int i = 0; i < 400; ++i) {
        const int p = CarItem::DrawPrice(1000);
        low = std::min(low, p);
        high = std::max(high, p);
    }
    // The draw for 1000 runs from 800 to 1300. These two limits alone would also pass if every
    // draw gave 1000, so the next two checks ask for values within 50 of each end.
    EXPECT_GE(low, 800);
    EXPECT_LE(high, 1300);
    EXPECT_LT(low, 850) << "the draw never went near the bottom of its range";
    EXPECT_GT(high, 1250) << "the draw never went near the top of its range";
}

// A missing row does not stop the car from being made: it stays usable with price 1000 and class
// 1.
TEST_F(CarItemPriceTest, AModelWithoutATableRowIsLoggedAndKeepsTheDefaults) {
    CarItem* car = MakeCar("NoSuchModel");
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(engine::Log::Contains("no row for the model 'NoSuchModel'"));
    EXPECT_EQ(car->perfectPrice, 1000);
    EXPECT_EQ(car->carClass, 1);
}

TEST_F(CarItemPriceTest, SalePriceFollowsStatusAndStickerClass) {
    struct Case {
        CarStatus status;
        int price;
        const char* sticker;
        int sale;
        int crushed;
    };
    // A dirty car sells for a tenth, a clean one for half, a painted or crashed one for the full
    // price. A sticker multiplies the price by its class plus one, so class 2 turns 1000 into
    // 3000, and "NotOwned" counts as class 1. Crushing pays a tenth whatever the status: 1234
    // gives 123.
    const Case cases[] = {
        {CarStatus::Dirty, 1000, "", 100, 100},
        {CarStatus::Dirty, 1005, "", 100, 100},  // 100.5: to the even coin
        {CarStatus::Dirty, 1015, "", 102, 102},  // 101.5
        {CarStatus::Dirty, 1004, "", 100, 100},
        {CarStatus::Clean, 1000, "", 500, 100},
        {CarStatus::Clean, 1001, "", 500, 100},  // 500.5
        {CarStatus::Clean, 1003, "", 502, 100},  // 501.5
        {CarStatus::Painted, 1234, "", 1234, 123},
        {CarStatus::Sticked, 1000, "Wave", 3000, 100},  // class 2
        {CarStatus::Sticked, 1000, "Ice", 2000, 100},   // class 1
        {CarStatus::Sticked, 1000, "NotOwned", 2000, 100},
        {CarStatus::Crashed, 900, "", 900, 90},
        {CarStatus::Dirty, 0, "", 0, 0},
    };
    CarItem* car = MakeCar("Dune-1-sand");
    ASSERT_NE(car, nullptr);
    for (const Case& c : cases) {
        // One car serves all the cases, so price, status and sticker are set each time and nothing
        // carries over from the case before.
        car->price = c.price;
        car->SetCarStatus(c.status);
        car->theStickerName = c.sticker;
        EXPECT_EQ(car->GetCarPrice(), c.sale)
            << game::CarStatusName(c.status) << " " << c.price << " " << c.sticker;
        EXPECT_EQ(car->GetDestoryPrice(), c.crushed) << c.price;
    }
}

TEST_F(CarItemPriceTest, RoundsHalvesToEvenOnBothSidesOfZero) {
    struct Case {
        int value, num, den, expected;
    };
    // 5 * 1 / 2 is 2.5 and goes to 2, while 7 * 1 / 2 is 3.5 and goes to 4. 36 / 10 is no half and
    // rounds to the nearest, 4. In the last case the product exceeds the int range, and the result
    // stops at 2147483647 instead of wrapping.
    for (const Case& c :
         {Case{5, 1, 2, 2}, Case{7, 1, 2, 4}, Case{-5, 1, 2, -2}, Case{-7, 1, 2, -4}, Case{25, 1, 10, 2},
          Case{35, 1, 10, 4}, Case{36, 1, 10, 4}, Case{-36, 1, 10, -4}, Case{2147483647, 3, 1, 2147483647}}) {
        EXPECT_EQ(CarItem::RoundHalfEven(c.value, c.num, c.den), c.expected)
            << c.value << "*" << c.num << "/" << c.den;
    }
}

}  // namespace
