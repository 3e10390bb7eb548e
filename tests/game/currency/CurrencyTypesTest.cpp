// How an amount of coins is split into notes and coins, and which contacts count as the player's vehicle.

#include "game/currency/CurrencyTypes.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

struct SplitCase {
    int money;
    // One entry per denomination, largest first, in the order that CountByDenomination returns
    // them.
    std::vector<int> counts;  // of 10000, 1000, 100, 10, 1
};

class SplitMoneyTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitMoneyTest, SplitsGreedilyOneObjectPerUnit) {
    const SplitCase& c = GetParam();
    const auto pieces = game::SplitMoney(c.money);
    EXPECT_EQ(game::CountByDenomination(pieces), c.counts);
    const int objects = std::accumulate(c.counts.begin(), c.counts.end(), 0);
    EXPECT_EQ(static_cast<int>(pieces.size()), objects);
    int paid = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        // At these amounts a piece is worth exactly its denomination; only the huge amounts below
        // break that.
        EXPECT_EQ(pieces[i].value, pieces[i].denomination);
        if (i > 0) {
            EXPECT_LE(pieces[i].denomination, pieces[i - 1].denomination) << "largest first";
        }
        paid += pieces[i].value;
    }
    // A debt pays out nothing: -50 gives no pieces and a sum of 0.
    EXPECT_EQ(paid, c.money < 0 ? 0 : c.money);
}

// 12345 takes 1 + 2 + 3 + 4 + 5 = 15 objects, and 25000 takes two of 10000 and five of 1000.
INSTANTIATE_TEST_SUITE_P(Amounts, SplitMoneyTest,
                         ::testing::Values(SplitCase{0, {0, 0, 0, 0, 0}}, SplitCase{1, {0, 0, 0, 0, 1}},
                                           SplitCase{9999, {0, 9, 9, 9, 9}},
                                           SplitCase{10000, {1, 0, 0, 0, 0}},
                                           SplitCase{12345, {1, 2, 3, 4, 5}},
                                           SplitCase{25000, {2, 5, 0, 0, 0}},
                                           SplitCase{-50, {0, 0, 0, 0, 0}}));

TEST(SplitMoney, HugeAmountsKeepTheirValueInAFewTopNotes) {
    for (const int money : {300000, 310000, 10000000, 2147483647}) {
        const auto pieces = game::SplitMoney(money);
        const auto counts = game::CountByDenomination(pieces);
        // 310000 would need 31 top notes. Beyond MaxTopNotes the count stops growing and the notes
        // carry the surplus in their value.
        EXPECT_EQ(counts[0], std::min(money / 10000, game::MaxTopNotes)) << money;
        // The sum is kept in 64 bits because the last amount is the largest int.
        int64_t paid = 0;
        for (const auto& p : pieces)
            paid += p.value;
        EXPECT_EQ(paid, money);
        // The 36 allows nine pieces of each of the four lower denominations.
        EXPECT_LE(pieces.size(), size_t(game::MaxTopNotes + 36));
    }
}

}  // namespace
