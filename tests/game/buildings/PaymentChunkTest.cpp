/*
 * Checks how a price is paid off in chunks, with 25 as the chunk count and 20 as the floor. Cases
 * with a fixed extra have one exact answer, so each limit is checked on its own. A loop with drawn
 * extras then pays off a whole price, where only bounds can be checked.
 */
#include "game/buildings/PaymentChunk.h"

#include <gtest/gtest.h>

namespace {

using game::PaymentChunk;

TEST(PaymentChunkTest, ChunksFollowTheStepTheFloorTheBalanceAndTheRemainder) {
    struct Case {
        const char* what;
        int price, left, balance, extra;
        int expected;
    };
    // A price of 1000 gives a step of 1000 / 25 = 40, and the extra is cut to 39, so 79 is the
    // most. At 300 the step is 12 and the extra 3, so the floor of 20 applies before the balance
    // cuts it to 5.
    const Case cases[] = {
        {"a small price pays the floor first", 30, 30, 1000, 0, 20},
        {"then the rest", 30, 10, 1000, 0, 10},
        {"the step alone", 1000, 1000, 5000, 0, 40},
        {"the step and the largest extra", 1000, 1000, 5000, 39, 79},
        {"an extra beyond the step is cut to it", 1000, 1000, 5000, 500, 79},
        {"a chunk larger than what remains pays the remainder", 1000, 50, 5000, 30, 50},
        {"a remainder of the floor is paid whole", 1000, 20, 5000, 39, 20},
        {"a remainder below the floor is paid whole", 1000, 7, 5000, 39, 7},
        {"the balance limits the chunk", 300, 300, 5, 3, 5},
        {"an empty balance pays nothing", 300, 295, 0, 3, 0},
        {"nothing left pays nothing", 300, 0, 5000, 3, 0},
        {"a negative balance pays nothing", 300, 300, -10, 3, 0},
        {"a huge price does not overflow", 2147483647, 2147483647, 2147483647, 85899344, 171798689},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PaymentChunk::Next(c.price, c.left, c.balance, 25, 20, c.extra), c.expected);
    }
}

TEST(PaymentChunkTest, NoChunkCountMeansTheFloorEveryTime) {
    EXPECT_EQ(PaymentChunk::Step(1000, 0), 0);
    EXPECT_EQ(PaymentChunk::Step(1000, -3), 0);
    EXPECT_EQ(PaymentChunk::Next(1000, 1000, 5000, 0, 20, 7), 20);
}

TEST(PaymentChunkTest, DrawnChunksOfAThousandStayBetweenFortyAndSeventyNine) {
    int left = 1000;
    int ticks = 0;
    while (left > 0) {
        const int pay = PaymentChunk::Draw(1000, left, 1000000, 25, 20);
        ASSERT_GT(pay, 0);
        if (left >= 40) {
            EXPECT_GE(pay, 40);
        }
        EXPECT_LE(pay, 79);
        EXPECT_LE(pay, left);
        left -= pay;
        ++ticks;
    }
    EXPECT_EQ(left, 0);
    // Twelve chunks of 79 make only 948, so 13 are needed; chunks of at least 40 are done after
    // 1000 / 40 = 25.
    EXPECT_GE(ticks, 13);
    EXPECT_LE(ticks, 25);
}

}  // namespace
