// The coin and diamond counter: the number format, count-ups that restart from what is shown, jumps on
// spending, the diamond box rule, the shake that does not stack, and the developer top-up's tap rule.

#include "game/currency/GoldUI.h"

#include <gtest/gtest.h>

#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/tween/TweenFacade.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PrefKeys.h"
#include "tests/game/currency/CurrencyFixture.h"

namespace {

// Drives a counter through GameManager's balance changes and checks both the numbers it keeps and
// the text it shows.
class GoldUITest : public currencytest::CurrencyFixture {
  protected:
    /// A counter wired as the HUD has it, woken after the wiring.
    game::GoldUI* MakeCounter() {
        engine::GameObject* canvas = runtime->CreateObject("HUD");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>();
        engine::GameObject* root = runtime->CreateObject("GoldUI", canvas);
        // The root stays inactive while the parts are wired, so the counter wakes with its fields
        // set.
        root->SetActive(false);
        root->AddComponent<engine::RectTransform>();
        engine::GameObject* box = runtime->CreateObject("CoinBox", root);
        // The offset of -20 lets the shake test tell a box put back in its place from one reset to
        // zero.
        box->AddComponent<engine::RectTransform>()->anchoredPosition = {0, -20};
        button = box->AddComponent<engine::Button>();
        coinText = runtime->CreateObject("CoinNum", box)->AddComponent<engine::Text>();
        diamondBox = runtime->CreateObject("DiamondBox", root);
        diamondText = runtime->CreateObject("DiamondNum", diamondBox)->AddComponent<engine::Text>();
        auto* ui = root->AddComponent<game::GoldUI>();
        ui->mRootRectT = box->GetComponent<engine::RectTransform>();
        ui->mCoinNumText = coinText;
        ui->mDiamondRootGo = diamondBox;
        ui->mDiamondNumText = diamondText;
        ui->mAddCoinButton = button;
        root->SetActive(true);
        return ui;
    }
    /// One tap on the counter after `gap` seconds of real time.
    void TapAfter(double gap) {
        // The gap passes as one long step and the click follows it, so the counter sees exactly
        // `gap` seconds between taps.
        runtime->Step(gap);
        button->onClick.Raise();
    }

    engine::Button* button = nullptr;
    engine::Text* coinText = nullptr;
    engine::Text* diamondText = nullptr;
    engine::GameObject* diamondBox = nullptr;
};

TEST_F(GoldUITest, ShowsTheBalancesWithGroupSeparators) {
    // Adding the difference to the current balance sets it to a known value, whatever the profile
    // started with.
    gm->AddCoin(1234567 - gm->GetCurrentCoin(), false);
    game::GoldUI* ui = MakeCounter();
    Frames(1);
    EXPECT_EQ(coinText->text, "1,234,567");
    EXPECT_EQ(ui->curTextNum, 1234567);
    EXPECT_EQ(diamondText->text, "0");
}

TEST_F(GoldUITest, EarningDuringACountUpRestartsFromWhatIsShown) {
    gm->AddCoin(-gm->GetCurrentCoin(), false);
    game::GoldUI* ui = MakeCounter();
    Frames(1);
    gm->AddCoin(1000, true);
    Seconds(0.5);
    const int shown = ui->curTextNum;
    // The count-up takes one second, so after half of it about 500 of the 1,000 should show. The
    // wide window leaves room for frame timing.
    EXPECT_GT(shown, 300);
    EXPECT_LT(shown, 700);
    EXPECT_EQ(coinText->text, game::GameManager::GetShowCoin(shown));

    gm->AddCoin(1000, true);
    Frames(1);
    EXPECT_GE(ui->curTextNum, shown) << "no jump back to the start of the first count";
    EXPECT_LT(ui->curTextNum, shown + 100) << "no jump to the end of the first count";
    // One frame and 0.7 s after the restart the count must still be running. The next 0.35 s
    // brings it to about 1.07 s, just past its end.
    Seconds(0.7);
    EXPECT_LT(ui->curTextNum, 2000) << "a full second from the restart";
    Seconds(0.35);
    EXPECT_EQ(ui->curTextNum, 2000);
    EXPECT_EQ(coinText->text, "2,000");
}

TEST_F(GoldUITest, SpendingOrAnInstantChangeShowsAtOnceAndStopsTheCountUp) {
    gm->AddCoin(5000 - gm->GetCurrentCoin(), false);
    game::GoldUI* ui = MakeCounter();
    Frames(1);
    gm->AddCoin(5000, true);
    Seconds(0.3);
    ASSERT_TRUE(gm->UseCoin(8000));
    // 5,000 + 5,000 - 8,000 = 2,000, shown in the same call without a frame in between.
    EXPECT_EQ(ui->curTextNum, 2000);
    // This outlasts the 0.7 s that the first count-up had left, so a count that was merely paused
    // would have overwritten the number.
    Seconds(1.2);
    EXPECT_EQ(ui->curTextNum, 2000) << "the stopped count-up must not come back";
    gm->AddCoin(300, false);
    EXPECT_EQ(coinText->text, "2,300");
}

TEST_F(GoldUITest, DiamondBoxHiddenUntilTheFirstDiamondsThenStays) {
    game::GoldUI* ui = MakeCounter();
    EXPECT_FALSE(diamondBox->ActiveSelf());
    EXPECT_FALSE(ui->isDiamondShow);
    gm->AddDiamond(12, true);
    EXPECT_TRUE(diamondBox->ActiveSelf());
    Seconds(1.1);
    EXPECT_EQ(diamondText->text, "12");
    ASSERT_TRUE(gm->UseDiamond(12));
    // Spending the last diamonds updates the text at once, as it does for coins.
    EXPECT_EQ(diamondText->text, "0");
    EXPECT_TRUE(diamondBox->ActiveSelf()) << "once shown it stays";
}

TEST_F(GoldUITest, DiamondBoxShowsFromTheStartOnceDiamondsWereEverHad) {
    engine::Prefs::SetInt(game::PrefKeys::DiamondShow, 1);
    engine::Prefs::SetInt(game::PrefKeys::Diamond, 7);
    // The saved values are written before the relaunch so that the new manager starts from them.
    // gm has to be fetched again because the fixture's pointer was taken before the relaunch.
    Relaunch(engine::Date{2026, 3, 15});
    gm = game::GameManager::Instance();
    game::GoldUI* ui = MakeCounter();
    EXPECT_TRUE(diamondBox->ActiveSelf());
    EXPECT_TRUE(ui->isDiamondShow);
    EXPECT_EQ(diamondText->text, "7");
}

TEST_F(GoldUITest, CoinAndDiamondCountUpsDoNotStopEachOther) {
    gm->AddCoin(-gm->GetCurrentCoin(), false);
    game::GoldUI* ui = MakeCounter();
    Frames(1);
    gm->AddDiamond(100, true);
    // The diamond count has run 0.3 s of its second when the coin count begins, so the two
    // overlap. If starting one cancelled the other, the diamonds would stop short of 100.
    Seconds(0.3);
    gm->AddCoin(100, true);
    Seconds(1.2);
    EXPECT_EQ(ui->curDiamondNum, 100);
    EXPECT_EQ(ui->curTextNum, 100);
}

TEST_F(GoldUITest, RepeatedFailuresShakeOnceAndTheBoxComesBack) {
    MakeCounter();
    engine::GameObject* box = runtime->FindByPath("GoldUI/CoinBox");
    ASSERT_NE(box, nullptr);
    // Other animations may be playing already, so the shake is counted against this base and not
    // against zero.
    const int base = engine::tween::PlayingCount();
    gm->OnCoinNotEnough.Raise();
    EXPECT_EQ(engine::tween::PlayingCount(), base + 1);
    // Two frames let the shake move the box off its rest position.
    Frames(2);
    EXPECT_NE(box->transform().LocalPosition(), engine::Vec3(0, 0, 0)) << "shaking";
    gm->OnCoinNotEnough.Raise();
    gm->OnCoinNotEnough.Raise();
    EXPECT_EQ(engine::tween::PlayingCount(), base + 1) << "failures during a shake add none";
    Seconds(0.3);
    EXPECT_EQ(engine::tween::PlayingCount(), base);
    EXPECT_EQ(box->transform().LocalPosition(), engine::Vec3(0, 0, 0));
    // The layout position is checked as well, because the shake must leave the box where the HUD
    // placed it.
    EXPECT_EQ(box->GetComponent<engine::RectTransform>()->anchoredPosition, engine::Vec2(0, -20));
    gm->OnCoinNotEnough.Raise();
    EXPECT_EQ(engine::tween::PlayingCount(), base + 1) << "the next failure shakes again";
}

struct TapCase {
    const char* what;
    std::vector<double> gaps;  // real seconds before each tap
    int grants;
};

// Builds n gaps of 0.1 s, with the first replaced by `first` to stand for a pause before the run.
// An empty run has no first gap to replace.
std::vector<double> Quick(int n, double first = 0.1) {
    std::vector<double> g(static_cast<size_t>(n), 0.1);
    if (!g.empty()) g[0] = first;
    return g;
}
// Takes `a` by value and appends to that copy, so both runs stay usable by the caller.
std::vector<double> Join(std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class GoldUITapTest : public GoldUITest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(GoldUITapTest, ElevenQuickTapsGrantTheTopUp) {
    const TapCase& c = GetParam();
    MakeCounter();
    Frames(1);
    const int coins = gm->GetCurrentCoin(), diamonds = gm->GetCurrentDiamond();
    for (double gap : c.gaps)
        TapAfter(gap);
    EXPECT_EQ(gm->GetCurrentCoin() - coins, c.grants * game::GoldUI::TopUpCoins) << c.what;
    EXPECT_EQ(gm->GetCurrentDiamond() - diamonds, c.grants * game::GoldUI::TopUpDiamonds) << c.what;
    // One analytics event goes out per grant, so no tap short of the eleventh may send any.
    EXPECT_EQ(Sent("DebugAddCoin").size(), static_cast<size_t>(c.grants)) << c.what;
    if (c.grants > 0) {
        // rfind with position 0 can match only at the start, so this checks the prefix and leaves
        // the rest of the event free to change.
        EXPECT_EQ(Sent("DebugAddCoin")[0].rfind("num=10000000", 0), 0u) << Sent("DebugAddCoin")[0];
    }
}

// A 0.5 s pause makes the tap after it the first of a new run: 6 + 10 taps reach only ten and
// grant nothing, while 6 + 11 reach eleven. A gap of 0.45 s keeps the run, so 5 + 6 = 11 grants
// once. Twenty-two taps grant twice, so the count begins afresh after a grant.
INSTANTIATE_TEST_SUITE_P(
    Taps, GoldUITapTest,
    ::testing::Values(TapCase{"ten quick taps", Quick(10), 0}, TapCase{"eleven quick taps", Quick(11), 1},
                      TapCase{"eleven taps, the first long after anything", Quick(11, 30), 1},
                      TapCase{"a pause of 0.5 s starts the count again", Join(Quick(6), Quick(10, 0.5)), 0},
                      TapCase{"after the pause, eleven more", Join(Quick(6), Quick(11, 0.5)), 1},
                      TapCase{"just under the limit still counts", Join(Quick(5), Quick(6, 0.45)), 1},
                      TapCase{"twenty-two quick taps grant twice", Quick(22), 2}),
    [](const auto& param) { return "Case" + std::to_string(param.index); });

}  // namespace
