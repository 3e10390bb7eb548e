// The application layer's utilities: lookup by name, the settings buttons' throttle and switches, the
// language code and reading delivered files.

#include "game/platform/QZUtils.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/data/Prefs.h"
#include "game/core/TansyUtils.h"
#include "game/fx/Sound2D.h"
#include "tests/game/platform/PlatformFixture.h"

namespace {

using QZUtilsTest = testsupport::PlatformFixture;

// Checks the static helpers of QZUtils one by one. The lookup, throttle and switch tests run on
// the platform fixture, which supplies the scene runtime, the clock that RunFor moves on and the
// stored preferences; the locale and file tests are plain tests that need none of these. The
// throttle and switch tests are sequences: each expectation builds on the clicks, flips and
// elapsed time before it, so their lines cannot be reordered.
TEST_F(QZUtilsTest, LookupPrefersADirectChildThenSearchesDepthFirstInChildOrder) {
    engine::GameObject* root = runtime->CreateObject("Root");
    engine::GameObject* a = runtime->CreateObject("A", root);
    engine::GameObject* deepTarget = runtime->CreateObject("Target", a);
    engine::GameObject* b = runtime->CreateObject("B", root);
    engine::GameObject* laterTarget = runtime->CreateObject("Target", b);
    // Neither child of Root is called Target yet, so the search goes down into A, the first child,
    // and ends there before it reaches the Target under B.
    EXPECT_EQ(game::QZUtils::FindObjectByNameInAllChildren(root, "Target"), deepTarget);
    engine::GameObject* direct = runtime->CreateObject("Target", root);
    // The direct child was created last and stands behind A and B in child order, yet it wins: the
    // direct children are compared before the search goes deeper.
    EXPECT_EQ(game::QZUtils::FindObjectByNameInAllChildren(root, "Target"), direct);
    EXPECT_EQ(game::QZUtils::FindObjectByName(root, "Target"), direct);
    EXPECT_EQ(game::QZUtils::FindObjectByName(root, "Nothing"), nullptr);
    EXPECT_EQ(game::QZUtils::FindObjectByName(nullptr, "Target"), nullptr);
    EXPECT_EQ(game::QZUtils::FindObjectByNameInAllChildren(b, "Target"), laterTarget);
    EXPECT_EQ(game::QZUtils::FindComponent<engine::Component>(nullptr, "Target"), nullptr);
}

TEST_F(QZUtilsTest, TheThrottleHasItsOwnTableAndDefaultKey) {
    EXPECT_TRUE(game::QZUtils::CanClick("qz-click", 0.5f));
    EXPECT_TRUE(game::TansyUtils::CanClick("qz-click", 0.5f));  // another table
    RunFor(0.3);
    EXPECT_FALSE(game::QZUtils::CanClick("qz-click", 0.5f));
    EXPECT_TRUE(game::QZUtils::CanClick(0.5f));
    // The call without a key has just used the "_default_" entry, so naming that key outright is
    // refused.
    EXPECT_FALSE(game::QZUtils::CanClick("_default_", 0.5f));
    RunFor(0.3);
    // 0.6 s have passed since the accepted click. The refused one at 0.3 s must not restart the
    // interval, or only 0.3 s would count here and the click would be refused.
    EXPECT_TRUE(game::QZUtils::CanClick("qz-click", 0.5f));
}

// The setters ignore their argument and invert the stored state, so passing true twice ends where
// it began. A caller that wants a given state has to read the getter first.
TEST_F(QZUtilsTest, SettingASwitchFlipsItWhateverTheValue) {
    EXPECT_FALSE(game::QZUtils::GetIsOpenMusicEffect());
    game::QZUtils::SetIsOpenMusicEffect(true);
    EXPECT_TRUE(game::QZUtils::GetIsOpenMusicEffect());  // music muted
    game::QZUtils::SetIsOpenMusicEffect(true);
    EXPECT_FALSE(game::QZUtils::GetIsOpenMusicEffect());  // and back
    // The fallback of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(engine::Prefs::GetInt("IsBackgroundMute", -1), 0);

    game::QZUtils::SetIsOpenSoundEffect(false);
    EXPECT_TRUE(game::QZUtils::GetIsOpenSoundEffect());
    EXPECT_TRUE(game::Sound2D::GetIsSoundEffectMute());

    // Vibration starts out on, unlike the two mute switches, so its first flip stores 0.
    EXPECT_TRUE(game::QZUtils::GetIsOpenVibrateEffect());
    game::QZUtils::SetIsOpenVibrateEffect(true);
    EXPECT_FALSE(game::QZUtils::GetIsOpenVibrateEffect());
    EXPECT_EQ(engine::Prefs::GetInt("is_vibrate_on", -1), 0);
}

// The part before the underscore decides, in either letter case, while region and encoding do not
// matter. "C", "POSIX" and an empty locale count as English, and a language code that is not
// recognised gives "unknown" instead of falling back to English.
TEST(QZUtilsLanguage, LocalesNameTheirLanguage) {
    struct Case {
        const char* locale;
        const char* language;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "english"}, {"de_DE", "german"},  {"zh_CN.UTF-8", "chinese"}, {"zh_TW", "chinese"},
        {"pt_BR", "portuguese"},    {"C", "english"},     {"POSIX", "english"},       {"", "english"},
        {"C.UTF-8", "english"},     {"xx_YY", "unknown"}, {"JA_jp", "japanese"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::QZUtils::LanguageOfLocale(c.locale), c.language) << c.locale;
}

TEST(QZUtilsFiles, DeliveredFilesAreReadAndPathsOutsideTheContentAreRefused) {
    EXPECT_NE(game::QZUtils::ReadStreamingAssets("ChannelProfile/desktop/productInfo.json").find("productId"),
              std::string::npos);
    // A missing file and a refused path both give an empty string, so a caller cannot tell them
    // apart from the result.
    EXPECT_EQ(game::QZUtils::ReadStreamingAssets("ChannelProfile/none/productInfo.json"), "");
    EXPECT_EQ(game::QZUtils::ReadStreamingAssets("../CMakeLists.txt"), "");
    EXPECT_EQ(game::QZUtils::ReadStreamingAssets("/etc/passwd"), "");
}

}  // namespace
