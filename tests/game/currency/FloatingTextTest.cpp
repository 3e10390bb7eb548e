// Floating texts: the static entry finds the scene's player, each channel has its style, texts rise along
// world up, fade, face the camera and are reused; with no player nothing is shown and the fact is logged
// once.

#include "game/fx/FloatingText.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/render/TextMesh.h"
#include "game/currency/MoneySpawn.h"
#include "game/fx/FloatingTextPlayer.h"
#include "tests/game/currency/CurrencyFixture.h"

namespace {

class FloatingTextTest : public currencytest::CurrencyFixture {
  protected:
    // Puts the shipped player prefab in the scene and hands it back. The tests then call the
    // static FloatingText::Show, which has to find this player by itself.
    game::FloatingTextPlayer* Player() {
        engine::GameObject* go = engine::Resources::Instantiate("Entities/Prefabs/Fx/FloatingTextPlayer");
        return go != nullptr ? go->GetComponent<game::FloatingTextPlayer>() : nullptr;
    }
    // The player keeps its texts as children, so a child index reaches a text whether it is
    // showing or resting.
    static engine::TextMesh* Text(game::FloatingTextPlayer* p, size_t i) {
        engine::GameObject* c = p->gameObject().Child(i);
        return c != nullptr ? c->GetComponent<engine::TextMesh>() : nullptr;
    }
    // Counts the captured log lines that report a missing player, so a test can tell one report
    // from several.
    static int MissingLines() {
        int n = 0;
        for (const auto& line : engine::Log::Captured())
            n += line.text.find("no FloatingTextPlayer") != std::string::npos ? 1 : 0;
        return n;
    }
};

TEST_F(FloatingTextTest, EachChannelHasItsOwnStyle) {
    game::FloatingTextPlayer* p = Player();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->styles.size(), 4u);
    // StyleOf takes a channel number, not an index: channel 10 is valid although there are only
    // four styles.
    const auto earned = p->StyleOf(0), spent = p->StyleOf(1), price = p->StyleOf(2), special = p->StyleOf(10);
    EXPECT_GT(earned.color.g, earned.color.b) << "earned money is green-gold";
    EXPECT_GT(spent.color.r, 0.8f);
    EXPECT_LT(spent.color.g, 0.5f) << "spent money is red";
    EXPECT_EQ(price.color, engine::Color::White());
    EXPECT_GT(special.size, earned.size) << "special money is big";
    EXPECT_GT(special.color.r, 0.9f);
    EXPECT_EQ(p->StyleOf(7).channel, 0) << "an unknown channel takes the first style";
}

TEST_F(FloatingTextTest, TextRisesAlongWorldUpFadesAndRestsForReuse) {
    game::FloatingTextPlayer* p = Player();
    ASSERT_NE(p, nullptr);
    game::FloatingText::Show("$250", {3, 1, -2}, 10);
    ASSERT_EQ(p->gameObject().ChildCount(), 1u);
    engine::TextMesh* text = Text(p, 0);
    const game::FloatingTextStyle style = p->StyleOf(10);
    EXPECT_EQ(text->text, "$250");
    EXPECT_TRUE(text->faceCamera);
    EXPECT_FLOAT_EQ(text->characterSize, style.size);
    EXPECT_EQ(text->color, style.color);
    EXPECT_EQ(p->ShowingCount(), 1u);

    // Times come from the style in the prefab, so the test still fits when the duration is
    // retuned.
    Seconds(style.duration * 0.5);
    const engine::Vec3 mid = text->transform().Position();
    // The text started at y = 1, so it has risen more than half a unit by now while x and z are
    // unchanged.
    EXPECT_GT(mid.y, 1.5f);
    EXPECT_FLOAT_EQ(mid.x, 3);
    EXPECT_FLOAT_EQ(mid.z, -2);
    // Still nearly opaque at half time, so most of the fade falls in the second half.
    EXPECT_GT(text->color.a, 0.8f);
    // The extra 0.05 s is three frames, enough to get past the end of the animation despite
    // rounding.
    Seconds(style.duration * 0.5 + 0.05);
    EXPECT_NEAR(text->transform().Position().y, 1 + style.rise, 1e-3);
    EXPECT_FALSE(text->gameObject().ActiveSelf()) << "faded out and resting";
    EXPECT_EQ(p->ShowingCount(), 0u);

    game::FloatingText::Show("-$5", {0, 0, 0}, 1);
    EXPECT_EQ(p->gameObject().ChildCount(), 1u) << "the resting text is reused";
    EXPECT_EQ(text->text, "-$5");
    // The fade left this text transparent, so reuse has to restore alpha along with the new
    // channel's colour.
    EXPECT_EQ(text->color, p->StyleOf(1).color) << "in full colour again";
}

// Five texts with room for three: showing $3 takes over the text of $0 and $4 that of $1, which
// leaves $2, $3 and $4.
TEST_F(FloatingTextTest, AtMostMaxTextsShowTheOldestMakingWay) {
    game::FloatingTextPlayer* p = Player();
    ASSERT_NE(p, nullptr);
    p->maxTexts = 3;
    for (int i = 0; i < 5; ++i)
        game::FloatingText::Show("$" + std::to_string(i), {0, 0, 0}, 0);
    EXPECT_EQ(p->gameObject().ChildCount(), 3u);
    EXPECT_EQ(p->ShowingCount(), 3u);
    std::vector<std::string> shown;
    for (size_t i = 0; i < 3; ++i)
        shown.push_back(Text(p, i)->text);
    // Reused children keep their place under the player, so child order isn't age order and the
    // texts are sorted before comparing.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"$2", "$3", "$4"}));
}

TEST_F(FloatingTextTest, WithoutAPlayerNothingShowsAndItIsLoggedOnce) {
    // Lines captured during set-up are dropped first so that they can't add to the count.
    engine::Log::ClearCapture();
    game::FloatingText::Show("$1", {0, 0, 0}, 0);
    engine::GameObject* anchor = Anchor({0, 0, 0});
    game::MoneySpawn::PriceShow(10, &anchor->transform());
    // Two calls found no player, one direct and one through PriceShow, yet they share a single
    // line.
    EXPECT_EQ(MissingLines(), 1);

    // A player that arrives later must still be found, so the earlier failed search may not be
    // remembered as final.
    game::FloatingTextPlayer* p = Player();
    ASSERT_NE(p, nullptr);
    game::MoneySpawn::PriceShow(10, &anchor->transform());
    ASSERT_EQ(p->gameObject().ChildCount(), 1u);
    EXPECT_EQ(Text(p, 0)->text, "$10");
    EXPECT_EQ(Text(p, 0)->color, engine::Color::White());
    EXPECT_NEAR(Text(p, 0)->transform().Position().y, 1, 1e-4) << "one unit above the anchor";
}

TEST_F(FloatingTextTest, SpawnedMoneyShowsItsAmountOnItsChannel) {
    game::FloatingTextPlayer* p = Player();
    ASSERT_NE(p, nullptr);
    game::MoneySpawn::SpawnMoney(0, engine::Vec3(1, 0, 1), false);
    // The last argument moves the text to the special channel 10. The first text is still showing,
    // so this one gets a child of its own; an amount of 0 is shown too.
    game::MoneySpawn::SpawnMoney(500, engine::Vec3(1, 0, 1), true);
    ASSERT_EQ(p->gameObject().ChildCount(), 2u);
    EXPECT_EQ(Text(p, 0)->text, "$0");
    EXPECT_EQ(Text(p, 0)->color, p->StyleOf(0).color);
    EXPECT_EQ(Text(p, 1)->text, "$500");
    EXPECT_EQ(Text(p, 1)->color, p->StyleOf(10).color);
}

}  // namespace
